// AppLovin's handlers of the SDK's notifications and its analytics reports.
#include "engine/analytics/OutsideServices.h"
#include "engine/core/Log.h"
#include "engine/core/SharedObjects.h"
#include "game/services/AppLovin.h"

#include <fmt/format.h>

namespace Client {

void AppLovin::OnInterstitialLoadedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo) {
    // A successful load ends the failure streak, so the next failure calls RetryDelay with 1
    // again.
    interstitialLoadingRetries = 0;
    Engine::Log::Info("AppLovin.OnInterstitialLoadedEvent(adUnitId={}, adInfo={})", adUnitId,
                      adInfo.ToString());
}

void AppLovin::OnInterstitialLoadFailedEvent(const std::string& adUnitId,
                                             const Engine::AdErrorInfo& errorInfo) {
    // Counted before the delay is computed, so the first failure passes 1 to RetryDelay and a
    // second in a row passes 2.
    ++interstitialLoadingRetries;
    // The reload is put off instead of made here, so a lasting failure does not become an unbroken
    // run of load requests.
    Invoke([this] { LoadInterstitial(); }, RetryDelay(interstitialLoadingRetries));
    Engine::Log::Info("AppLovin.OnInterstitialLoadFailedEvent(adUnitId={}, errorInfo={})", adUnitId,
                      errorInfo.ToString());
}

void AppLovin::OnInterstitialDisplayedEvent(const std::string&, const Engine::AdInfo&) {
    // The watch is reported when the ad appears, so the event goes out before the player closes
    // it.
    TrackVideoAdsWatch("interstitial", "inter_between_levels", "watched");
    Engine::Log::Info("OnInterstitialDisplayedEvent");
}

void AppLovin::OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                                    const Engine::AdErrorInfo& errorInfo,
                                                    const Engine::AdInfo& adInfo) {
    LoadInterstitial();
    // A show that failed must still end the flow, because callers poll this flag.
    // prevInterstitialTime stays untouched: no ad was closed, so the cooldown does not start anew.
    interstitialFinished = true;
    Engine::Log::Info("AppLovin.OnInterstitialDisplayedEvent(adUnitId={}, errorInfo={}, adInfo={})", adUnitId,
                      errorInfo.ToString(), adInfo.ToString());
}

void AppLovin::OnInterstitialClickedEvent(const std::string&, const Engine::AdInfo&) {
    Engine::Log::Info("AppLovin.OnInterstitialClickedEvent");
}

void AppLovin::OnInterstitialDismissedEvent(const std::string&, const Engine::AdInfo&) {
    interstitialFinished = true;
    // The cooldown counts from the closing of the ad, so the time spent watching it is not part of
    // the wait.
    prevInterstitialTime = EngineTime();
    LoadInterstitial();
    Engine::Log::Info("AppLovin.OnInterstitialDismissedEvent");
}

void AppLovin::OnRewardedAdLoadedEvent(const std::string&, const Engine::AdInfo&) {
    rewardedVideoLoadingRetries = 0;
}

void AppLovin::OnRewardedAdLoadFailedEvent(const std::string&, const Engine::AdErrorInfo&) {
    ++rewardedVideoLoadingRetries;
    // Rewarded videos keep their own failure count, so trouble loading them does not lengthen the
    // wait for interstitials.
    Invoke([this] { LoadRewardedVideo(); }, RetryDelay(rewardedVideoLoadingRetries));
}

void AppLovin::OnRewardedAdDisplayedEvent(const std::string&, const Engine::AdInfo&) {
    Engine::Log::Info("OnRewardedAdDisplayedEvent");
    // The placement comes from the stored request, so prevRewardedPlacement must not change
    // between the request and this event.
    TrackVideoAdsWatch("rewarded", prevRewardedPlacement, "watched");
}

void AppLovin::OnRewardedAdFailedToDisplayEvent(const std::string&, const Engine::AdErrorInfo&,
                                                const Engine::AdInfo&) {
    LoadRewardedVideo();
    // Only the finished flag is raised here; the reward flag is left as it was, so a failed show
    // grants nothing by itself.
    rewardedVideoFinished = true;
}

void AppLovin::OnRewardedAdClickedEvent(const std::string&, const Engine::AdInfo&) {
    Engine::Log::Info("OnRewardedAdClickedEvent");
}

void AppLovin::OnRewardedAdHiddenEvent(const std::string&, const Engine::AdInfo&) {
    Engine::Log::Info("OnRewardedAdHiddenEvent");
    rewardedVideoFinished = true;
    // Closing a rewarded video stamps the same time as closing an interstitial, so it also holds
    // back the next interstitial.
    prevInterstitialTime = EngineTime();
    LoadRewardedVideo();
}

void AppLovin::OnRewardedAdReceivedRewardEvent(const std::string&, const Engine::AdReward&,
                                               const Engine::AdInfo&) {
    Engine::Log::Info("OnRewardedAdReceivedRewardEvent");
    // The reward alone ends the flow for pollers, without waiting for the video to close. The next
    // load and the cooldown stamp are left to OnRewardedAdHiddenEvent.
    rewardedVideoFinished = true;
    rewardedVideoRewardEarned = true;
}

void AppLovin::TrackVideoAdsAvailable(std::string_view adType, std::string_view placement,
                                      std::string_view result) {
    Track("video_ads_available", "TrackVideoAdsAvailable, parameters: ", adType, placement, result, false);
}

void AppLovin::TrackVideoAdsStarted(std::string_view adType, std::string_view placement,
                                    std::string_view result) {
    Track("video_ads_started", "TrackVideoAdsStarted, parameters: ", adType, placement, result, false);
}

void AppLovin::TrackVideoAdsWatch(std::string_view adType, std::string_view placement,
                                  std::string_view result) {
    Track("video_ads_watch", "TrackVideoAdsWatch, parameters: ", adType, placement, result, true);
}

// Builds one parameter list and uses it for both the log line and the report, so the two agree.
// The connection state is read at this moment, not when the ad was requested.
void AppLovin::Track(std::string_view event, std::string_view logPrefix, std::string_view adType,
                     std::string_view placement, std::string_view result, bool withLevel) {
    Engine::EventParameters parameters{{"ad_type", std::string(adType)},
                                       {"placement", std::string(placement)},
                                       {"result", std::string(result)},
                                       {"connection", GetConnectionIsAvailable()}};
    // Only TrackVideoAdsWatch passes true, so its event carries five parameters and the other two
    // carry four.
    if (withLevel)
        parameters.push_back({"level_number", static_cast<std::int32_t>(levelNumber)});
    std::string text(logPrefix);
    for (std::size_t i = 0; i < parameters.size(); ++i)
        text += fmt::format("{}[{}, {}]", i ? "\n" : "", parameters[i].key,
                            Engine::EventReporter::ValueText(parameters[i].value));
    // Logged before the reporter is looked up, so the parameters reach the log even when no
    // reporter is installed.
    Engine::Log::Info(text);
    if (Engine::OutsideServices* services = Shared().Find<Engine::OutsideServices>())
        services->reporter.ReportEvent(event, parameters);
    else
        Engine::Log::Error("AppLovin: no event reporter is installed; {} is not reported", event);
}

} // namespace Client
