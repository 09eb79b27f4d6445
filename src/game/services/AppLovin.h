#pragma once

#include "engine/ads/AdTypes.h"
#include "engine/ads/AdsEvent.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AdsSdk;
} // namespace Engine

namespace Client {

struct AdsConfig;
struct Config;

/// The game's advertising wrapper: starts the advertising SDK, keeps one interstitial and one rewarded
/// video loaded (reloading with a growing delay after failures), shows interstitials outside a cooldown
/// and rewarded videos for named placements, runs the bottom banner and reports the video-ad events.
/// Nothing waits on it: callers start a show and poll the finished and reward flags every frame.
class AppLovin : public Engine::Behaviour {
public:
    const Config* config = nullptr;         ///< The configuration root; only its adsConfig is read.
    bool interstitialFinished = false;      ///< False from an interstitial request until its flow is over.
    bool rewardedVideoFinished = false;     ///< False from a rewarded request until its flow is over.
    bool rewardedVideoRewardEarned = false; ///< True once the SDK reported the reward of the request.
    bool skipAd = false;                    ///< While true no interstitial or rewarded video shows.
    int interstitialLoadingRetries = 0;     ///< Interstitial loads failed in a row. [Limit: >= 0]
    int rewardedVideoLoadingRetries = 0;    ///< Rewarded-video loads failed in a row. [Limit: >= 0]
    int levelNumber = 0;               ///< Level of the latest show request, reported by "video_ads_watch".
    double prevInterstitialTime = 0;   ///< Engine time (s) the last video ad closed; 0 until then.
    std::string prevRewardedPlacement; ///< Placement of the rewarded video being shown.

    /// True from the moment the behaviour starts, before the SDK reports itself ready.
    bool isInitialized() const { return _isInitialized; }
    /// True once the SDK's initialisation said its consent dialog applies to this user; never reset.
    bool needShowGdrp() const { return _needShowGdrp; }
    bool isBannerActive() const { return _bannerIsActive; }

    /// Shows an interstitial if allowed and ready; interstitialFinished turns true when it is over
    /// (at once when nothing shows).
    void ShowInterstitialIfReady(int level);
    /// Shows a rewarded video if allowed and ready; rewardedVideoFinished turns true when the reward
    /// comes, the video closes or fails (at once when nothing shows).
    void ShowRewardedVideo(std::string_view placement, int level);
    bool IsRewardedVideoAvailable() const;
    void SetHasUserConsent(bool hasUserConsent);
    /// True unless the device reports the network unreachable.
    bool GetConnectionIsAvailable() const;
    void ShowBanner();
    void HideBanner();
    void LoadInterstitial();
    void LoadRewardedVideo();

    void Start() override;
    void OnDestroy() override;

private:
    const AdsConfig& Ads() const;
    /// The runtime's advertising SDK, or nullptr when none is installed.
    Engine::AdsSdk* Sdk() const;
    double EngineTime() const;
    static float RetryDelay(int retries);

    void OnSdkInitializedEvent(const Engine::SdkConfiguration& configuration);
    void InitInterstitials();
    void InitRewardedVideos();
    void InitializeBannerAds(const std::string& bannerAdUnitId);

    void TrackVideoAdsAvailable(std::string_view adType, std::string_view placement, std::string_view result);
    void TrackVideoAdsStarted(std::string_view adType, std::string_view placement, std::string_view result);
    void TrackVideoAdsWatch(std::string_view adType, std::string_view placement, std::string_view result);
    void Track(std::string_view event, std::string_view logPrefix, std::string_view adType,
               std::string_view placement, std::string_view result, bool withLevel);

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const Engine::AdErrorInfo& errorInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                              const Engine::AdErrorInfo& errorInfo,
                                              const Engine::AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const Engine::AdErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const Engine::AdErrorInfo& errorInfo,
                                          const Engine::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const Engine::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Engine::AdReward& reward,
                                         const Engine::AdInfo& adInfo);

    bool _isInitialized = false;
    bool _needShowGdrp = false;
    std::string _bannerAdUnitId;
    bool _bannerIsActive = false;
    Engine::AdsSubscription _initializedSubscription;
    std::vector<Engine::AdsSubscription> _adSubscriptions;
};

} // namespace Client
