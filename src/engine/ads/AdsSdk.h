#pragma once

#include "engine/ads/AdTypes.h"
#include "engine/ads/AdsEvent.h"
#include "engine/ads/AdsSettings.h"
#include "engine/core/Random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec4.hpp>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Runtime;

/// The notifications of one full-screen format. Each hands the ad-unit identifier first.
struct FullScreenAdEvents {
    AdsEvent<std::string, AdInfo> loaded;                     ///< An ad is ready to show.
    AdsEvent<std::string, AdErrorInfo> loadFailed;            ///< A load ended without an ad.
    AdsEvent<std::string, AdInfo> displayed;                  ///< The ad is on screen.
    AdsEvent<std::string, AdErrorInfo, AdInfo> displayFailed; ///< A show request put nothing on screen.
    AdsEvent<std::string, AdInfo> clicked;                    ///< The player tapped the ad.
    AdsEvent<std::string, AdInfo> hidden;                     ///< The player closed the ad.
    AdsEvent<std::string, AdReward, AdInfo> receivedReward;   ///< Rewarded videos only: the reward.
};

enum class BannerPosition { TopCenter, BottomCenter };

/// A banner as the SDK holds it.
struct BannerState {
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCenter;
    std::vector<std::pair<std::string, std::string>> extraParameters; ///< In the order they were set.
    glm::vec4 backgroundColor{0, 0, 0, 0};                            ///< Linear RGBA. [Limit: 0 to 1 each]
    AdUnitState state = AdUnitState::Idle;                            ///< Ready once an ad filled it.
    bool visible = false;    ///< Asked to show; on screen when also Ready.
    std::uint64_t token = 0; ///< Changes with every load, so stale retries do nothing.

    bool OnScreen() const { return visible && state == AdUnitState::Ready; }
};

/// The full-screen ad on screen: a countdown, then a close button; a rewarded video adds its reward line.
struct ShownAd {
    AdFormat format = AdFormat::Interstitial;
    AdInfo ad;
    double startedAt = 0;       ///< Real time the ad appeared, seconds.
    float durationSeconds = 0;  ///< Length of the countdown.
    bool countdownOver = false; ///< The close button is there.
    RewardTiming rewardTiming = RewardTiming::Never;
    AdReward reward;

    float SecondsLeft(double now) const;
    /// The line under a rewarded video ("" for an interstitial).
    std::string RewardLine() const;
};

/// The local advertising mediation SDK: initialisation after a delay, one state per ad unit, loads
/// decided by a seeded fill rate and latency or by forced outcomes, test ads with a countdown, a banner.
/// Every notification is queued and delivered on the main thread between frames, by Update.
class AdsSdk {
public:
    explicit AdsSdk(AdsSettings settings, std::uint32_t gameSeed = 1);

    /// Makes the SDK of the runtime (replacing an earlier one) and updates it at the start of each
    /// frame on real time. `autoClose`: full-screen ads close at the end of their countdown (headless).
    static AdsSdk& Install(Runtime& runtime, const AdsSettings& settings, bool autoClose);

    const AdsSettings& Settings() const { return _settings; }
    /// Carries out what is due by real time `now` (seconds), then delivers the notifications queued
    /// before this call; notifications raised by their handlers wait for the next call.
    void Update(double now);
    double Now() const { return _now; }
    std::size_t PendingNotifications() const { return _queue.size(); }

    void SetSdkKey(std::string sdkKey);
    /// Starts initialisation; sdkInitialized is raised when it is done (never, when so set).
    void InitializeSdk();
    bool IsInitialized() const { return _initialized; }
    void SetHasUserConsent(bool hasUserConsent);
    bool HasUserConsent() const { return _hasUserConsent; }
    bool NetworkReachable() const { return _networkReachable; }
    void SetNetworkReachable(bool reachable) { _networkReachable = reachable; }
    /// Writes every ad unit's state to the log.
    void ShowMediationDebugger();
    int MediationDebuggerOpenCount() const { return _debuggerOpenCount; }

    void LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const {
        return IsReady(AdFormat::Interstitial, adUnitId);
    }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) {
        Show(AdFormat::Interstitial, adUnitId, placement);
    }
    void LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const {
        return IsReady(AdFormat::Rewarded, adUnitId);
    }
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) {
        Show(AdFormat::Rewarded, adUnitId, placement);
    }
    AdUnitState StateOf(AdFormat format, const std::string& adUnitId) const;

    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value);
    void SetBannerBackgroundColor(const std::string& adUnitId, const glm::vec4& color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    const BannerState* FindBanner(const std::string& adUnitId) const;
    /// The first banner on screen, or nullptr.
    const BannerState* BannerOnScreen() const;

    /// The full-screen ad on screen, or nullptr.
    const ShownAd* Shown() const { return _shown ? &*_shown : nullptr; }
    /// The close button: closes the shown ad once its countdown is over; false before.
    bool CloseShownAd();
    /// A tap on the shown ad.
    void ClickShownAd();
    /// The next load of `format` that starts ends with `outcome`, before the outcomes of the settings
    /// (a tester's switch); an ad already loaded keeps its own.
    void ForceNextOutcome(AdFormat format, AdOutcome outcome);
    /// The outcome forced for the next load of `format`, until that load starts.
    std::optional<AdOutcome> ForcedOutcome(AdFormat format) const;
    /// Whether full-screen ads close by themselves at the end of their countdown (headless).
    void SetAutoClose(bool autoClose) { _autoClose = autoClose; }

    AdsEvent<SdkConfiguration> sdkInitialized; ///< Raised once, when initialisation is done.
    FullScreenAdEvents interstitial;           ///< Notifications of interstitial ad units.
    FullScreenAdEvents rewarded;               ///< Notifications of rewarded-video ad units.

private:
    struct Unit {
        AdUnitState state = AdUnitState::Idle;
        AdInfo ad;
        AdOutcome outcome = AdOutcome::Fill; ///< Of the loaded ad: Fill, or DisplayFailed when shown.
        std::uint64_t token = 0;
    };
    struct Scheduled {
        double at;
        std::uint64_t order;
        std::function<void()> run;
    };
    struct FormatDraws {
        Random random;
        std::size_t nextOutcome = 0;
        std::optional<AdOutcome> forced;
    };

    FullScreenAdEvents& EventsOf(AdFormat format) {
        return format == AdFormat::Rewarded ? rewarded : interstitial;
    }
    void Load(AdFormat format, const std::string& adUnitId);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement);
    void StartLoad(AdFormat format, const std::string& adUnitId, Unit& unit);
    void FinishLoad(AdFormat format, const std::string& adUnitId, AdOutcome outcome);
    void Expire(AdFormat format, const std::string& adUnitId, std::uint64_t token);
    void EndCountdown(std::uint64_t token);
    void StartBannerLoad(BannerState& banner);
    /// The outcome of the next load of a format: the next forced one, else a draw on the fill rate.
    AdOutcome NextOutcome(AdFormat format);
    float DrawLatency(AdFormat format);
    void Schedule(double delay, std::function<void()> run);
    void Enqueue(std::function<void()> notification) { _queue.push_back(std::move(notification)); }
    void FailDisplay(AdFormat format, const std::string& adUnitId, AdErrorInfo error, AdInfo ad);

    AdsSettings _settings;
    std::array<FormatDraws, 3> _draws;
    double _now = 0;
    std::string _sdkKey;
    bool _initializing = false;
    bool _initialized = false;
    bool _hasUserConsent = false;
    bool _networkReachable = true;
    bool _autoClose = true;
    int _debuggerOpenCount = 0;
    std::uint32_t _creatives = 0;
    std::uint64_t _tokens = 0;
    std::uint64_t _scheduleOrder = 0;
    using Units = std::map<std::string, Unit, std::less<>>;
    /// The full-screen ad units by identifier, one map per format (interstitial, rewarded); looked
    /// up without copying the identifier, as buttons ask every frame whether a video is ready.
    std::array<Units, 2> _units;
    Units& UnitsOf(AdFormat format) { return _units[format == AdFormat::Rewarded ? 1 : 0]; }
    const Units& UnitsOf(AdFormat format) const { return _units[format == AdFormat::Rewarded ? 1 : 0]; }
    std::map<std::string, BannerState> _banners;
    std::optional<ShownAd> _shown;
    std::uint64_t _shownToken = 0;
    std::vector<Scheduled> _scheduled;
    std::vector<std::function<void()>> _queue;
};

} // namespace Engine
