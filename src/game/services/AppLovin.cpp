/*
 * Runs the interstitial, rewarded and banner ads through the installed AdsSdk. Start subscribes to
 * the SDK's initialized event and starts the SDK; that event then hooks up the ad callbacks,
 * requests the first ads and creates the banner. The show methods lower a finished flag and either
 * start an ad or raise the flag again at once. With no SDK installed, these calls show nothing.
 */
#include "game/services/AppLovin.h"

#include "engine/ads/AdsSdk.h"
#include "engine/analytics/OutsideServices.h"
#include "engine/core/Log.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "game/core/config/Config.h"

#include <algorithm>
#include <cmath>

namespace Client {
namespace {

constexpr std::string_view interstitialType = "interstitial";
constexpr std::string_view rewardedType = "rewarded";
constexpr std::string_view interstitialPlacement = "inter_between_levels";

} // namespace

// The fallback is static, so the returned reference stays valid when no configuration is set.
const AdsConfig& AppLovin::Ads() const {
    static const AdsConfig none;
    return config ? config->adsConfig : none;
}

// Looked up on every use instead of being stored; the result is null when no SDK is installed,
// which callers have to expect.
Engine::AdsSdk* AppLovin::Sdk() const {
    return Shared().Find<Engine::AdsSdk>();
}

double AppLovin::EngineTime() const {
    return Shared().Get<Engine::Time>().time;
}

// Doubles with each retry and stops growing at six: 0 gives 1, 3 gives 8, and 6 or more gives 64.
float AppLovin::RetryDelay(int retries) {
    return std::pow(2.f, static_cast<float>(std::min(6, retries)));
}

void AppLovin::Start() {
    Engine::Log::Info("AppLovin.Start");
    // Tells that Start has run, not that the SDK is ready. That is why the show methods also ask
    // the SDK for a ready ad.
    _isInitialized = true;
    if (!config)
        Engine::Log::Error("AppLovin: no configuration is set; the advertising keys are empty");
    Engine::AdsSdk* sdk = Sdk();
    if (!sdk) {
        Engine::Log::Error("AppLovin: no advertising SDK is installed; no ads will show");
        return;
    }
    // Subscribed before InitializeSdk is called, so the event is caught even if it is raised
    // during that call.
    _initializedSubscription = sdk->sdkInitialized.Subscribe(
        [this](const Engine::SdkConfiguration& configuration) { OnSdkInitializedEvent(configuration); });
    sdk->SetSdkKey(Ads().applovin.sdkKey);
    sdk->InitializeSdk();
}

// The callbacks capture this object, so their subscriptions must not outlive it.
void AppLovin::OnDestroy() {
    _initializedSubscription.Reset();
    _adSubscriptions.clear();
}

void AppLovin::OnSdkInitializedEvent(const Engine::SdkConfiguration& configuration) {
    // Dropping the old subscriptions first keeps a repeated initialized event from leaving two
    // sets of handlers, which would handle each ad event twice.
    _adSubscriptions.clear();
    InitInterstitials();
    InitRewardedVideos();
    InitializeBannerAds(Ads().applovin.GetCurrentPlatform().bannerKey);
    if (configuration.consentDialogState == Engine::ConsentDialogState::Applies)
        _needShowGdrp = true;
    Engine::Log::Info("AppLovin.OnInitializedEvent");
}

// Called from the SDK's own initialized event, so the SDK is used without a null test.
void AppLovin::InitInterstitials() {
    Engine::FullScreenAdEvents& events = Sdk()->interstitial;
    using Engine::AdErrorInfo, Engine::AdInfo;
    _adSubscriptions.push_back(events.loaded.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnInterstitialLoadedEvent(id, info); }));
    _adSubscriptions.push_back(
        events.loadFailed.Subscribe([this](const std::string& id, const AdErrorInfo& error) {
            OnInterstitialLoadFailedEvent(id, error);
        }));
    _adSubscriptions.push_back(events.displayed.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnInterstitialDisplayedEvent(id, info); }));
    _adSubscriptions.push_back(events.clicked.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnInterstitialClickedEvent(id, info); }));
    _adSubscriptions.push_back(events.hidden.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnInterstitialDismissedEvent(id, info); }));
    _adSubscriptions.push_back(events.displayFailed.Subscribe(
        [this](const std::string& id, const AdErrorInfo& error, const AdInfo& info) {
            OnInterstitialAdFailedToDisplayEvent(id, error, info);
        }));
    // Comes last so that the handlers are in place before the first load can succeed or fail.
    LoadInterstitial();
}

void AppLovin::InitRewardedVideos() {
    Engine::FullScreenAdEvents& events = Sdk()->rewarded;
    using Engine::AdErrorInfo, Engine::AdInfo, Engine::AdReward;
    _adSubscriptions.push_back(events.loaded.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnRewardedAdLoadedEvent(id, info); }));
    _adSubscriptions.push_back(events.loadFailed.Subscribe(
        [this](const std::string& id, const AdErrorInfo& error) { OnRewardedAdLoadFailedEvent(id, error); }));
    _adSubscriptions.push_back(events.displayed.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnRewardedAdDisplayedEvent(id, info); }));
    _adSubscriptions.push_back(events.displayFailed.Subscribe(
        [this](const std::string& id, const AdErrorInfo& error, const AdInfo& info) {
            OnRewardedAdFailedToDisplayEvent(id, error, info);
        }));
    _adSubscriptions.push_back(events.clicked.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnRewardedAdClickedEvent(id, info); }));
    _adSubscriptions.push_back(events.hidden.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnRewardedAdHiddenEvent(id, info); }));
    _adSubscriptions.push_back(events.receivedReward.Subscribe(
        [this](const std::string& id, const AdReward& reward, const AdInfo& info) {
            OnRewardedAdReceivedRewardEvent(id, reward, info);
        }));
    // As with the interstitials, the first request waits until the handlers are subscribed.
    LoadRewardedVideo();
}

void AppLovin::LoadInterstitial() {
    const std::string& adUnitId = Ads().applovin.interstitialKey();
    if (Engine::AdsSdk* sdk = Sdk())
        sdk->LoadInterstitial(adUnitId);
    Engine::Log::Info("AppLovin.LoadInterstitial(adUnitId=" + adUnitId + ")");
}

void AppLovin::LoadRewardedVideo() {
    if (Engine::AdsSdk* sdk = Sdk())
        sdk->LoadRewardedAd(Ads().applovin.rewardedKey());
}

// When an ad starts, interstitialFinished is still false on return; in all other cases it is
// already true. Code that waits for the flag therefore goes on at once when there is nothing to
// show.
void AppLovin::ShowInterstitialIfReady(int level) {
    levelNumber = level;
    interstitialFinished = false;
    // The cooldown counts from prevInterstitialTime and ends exactly on its limit: with a cooldown
    // of 30, a difference of 29.9 is refused and 30 passes. A refusal by this condition sends no
    // tracking event.
    if (_isInitialized && !skipAd &&
        !(EngineTime() - prevInterstitialTime < static_cast<double>(Ads().interstitialCooldownInSeconds))) {
        Engine::AdsSdk* sdk = Sdk();
        const std::string& adUnitId = Ads().applovin.interstitialKey();
        if (sdk && sdk->IsInterstitialReady(adUnitId)) {
            TrackVideoAdsAvailable(interstitialType, interstitialPlacement, "success");
            TrackVideoAdsWatch(interstitialType, interstitialPlacement, "start");
            sdk->ShowInterstitial(adUnitId);
            return;
        }
        // Reached only when an ad was allowed but none was ready, so "not_available" does not
        // count calls stopped by the cooldown or skipAd.
        TrackVideoAdsAvailable(interstitialType, interstitialPlacement, "not_available");
    }
    interstitialFinished = true;
}

// Works like the interstitial call but has no cooldown. If no ad can start, it ends with
// rewardedVideoFinished true and rewardedVideoRewardEarned false, so a caller must look at both
// before giving a reward.
void AppLovin::ShowRewardedVideo(std::string_view placement, int level) {
    Engine::Log::Info("ShowRewardedVideo");
    levelNumber = level;
    rewardedVideoFinished = false;
    // Cleared on each call so that a reward from an earlier video is not counted again.
    rewardedVideoRewardEarned = false;
    if (_isInitialized && !skipAd) {
        Engine::AdsSdk* sdk = Sdk();
        const std::string& adUnitId = Ads().applovin.rewardedKey();
        if (sdk && sdk->IsRewardedAdReady(adUnitId)) {
            TrackVideoAdsAvailable(rewardedType, placement, "success");
            TrackVideoAdsStarted(rewardedType, placement, "start");
            // The placement arrives as a view, whose text may not outlast the call, so a copy of
            // its own is kept in the member.
            prevRewardedPlacement = std::string(placement);
            sdk->ShowRewardedAd(adUnitId, prevRewardedPlacement);
            return;
        }
        TrackVideoAdsAvailable(rewardedType, placement, "not_available");
    }
    rewardedVideoFinished = true;
}

bool AppLovin::IsRewardedVideoAvailable() const {
    Engine::AdsSdk* sdk = Sdk();
    return sdk && sdk->IsRewardedAdReady(Ads().applovin.rewardedKey());
}

void AppLovin::SetHasUserConsent(bool hasUserConsent) {
    if (Engine::AdsSdk* sdk = Sdk())
        sdk->SetHasUserConsent(hasUserConsent);
}

bool AppLovin::GetConnectionIsAvailable() const {
    Engine::AdsSdk* sdk = Sdk();
    // A missing SDK counts as connected, so the lack of ads is not mistaken for a lack of network.
    return !sdk || sdk->NetworkReachable();
}

// Creates and sets up the banner without asking for it to be shown. The unit id is kept because
// ShowBanner and HideBanner use it later.
void AppLovin::InitializeBannerAds(const std::string& bannerAdUnitId) {
    _bannerIsActive = false;
    _bannerAdUnitId = bannerAdUnitId;
    Engine::AdsSdk* sdk = Sdk();
    sdk->CreateBanner(bannerAdUnitId, Engine::BannerPosition::BottomCenter);
    sdk->SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "false");
    sdk->SetBannerBackgroundColor(bannerAdUnitId, {0, 0, 0, 1});
}

void AppLovin::ShowBanner() {
    Engine::AdsSdk* sdk = Sdk();
    // The banner exists only after the initialized event. A call that comes too early is dropped,
    // not queued, so it has to be made again.
    if (_bannerIsActive || !sdk || !sdk->IsInitialized())
        return;
    sdk->ShowBanner(_bannerAdUnitId);
    _bannerIsActive = true;
}

void AppLovin::HideBanner() {
    if (!_bannerIsActive)
        return;
    if (Engine::AdsSdk* sdk = Sdk())
        sdk->HideBanner(_bannerAdUnitId);
    // Cleared even when the SDK is gone, so a later ShowBanner is not held back by a stale flag.
    _bannerIsActive = false;
}

} // namespace Client
