/*
 * Simulates an ad mediation SDK inside the game: loads, shows, rewards and failures are made up
 * from settings and seeded draws. Public calls change the state of an ad unit at once, and
 * whatever takes time goes through Schedule as a delayed action. Update is the engine of it all:
 * it moves the clock, runs the due actions, then delivers the queued notifications, so no event
 * handler runs inside the call that caused it. A full-screen unit goes from Idle through Loading
 * and Ready to Showing and back to Idle, while one shared slot holds the ad on screen. Loads need
 * a finished InitializeSdk, which in turn needs a key from SetSdkKey.
 */
#include "engine/ads/AdsSdk.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

constexpr std::string_view networkName = "LocalTest";

// The result indexes _draws, which has three entries, so the values of AdFormat must stay within 0
// to 2.
std::size_t Index(AdFormat format) {
    return static_cast<std::size_t>(format);
}

} // namespace

// Clamped at zero because the ad may stay open after its countdown. With a start at 10 and a
// length of 5, time 12 gives 3 and time 16 gives 0.
float ShownAd::SecondsLeft(double now) const {
    return std::max(0.f, durationSeconds - static_cast<float>(now - startedAt));
}

// The text depends on both the reward timing and countdownOver. For 1 "coins" the prize reads
// "coins x1", so a BeforeHidden ad changes from "Watch to the end for coins x1" to "Reward earned:
// coins x1".
std::string ShownAd::RewardLine() const {
    if (format != AdFormat::Rewarded)
        return {};
    std::string prize = fmt::format("{} x{}", reward.label, reward.amount);
    switch (rewardTiming) {
    case RewardTiming::Never:
        return "This test ad gives no reward";
    case RewardTiming::AfterHidden:
        return countdownOver ? "Reward " + prize + " arrives after closing" : "Watch to the end for " + prize;
    case RewardTiming::BeforeHidden:
        break;
    }
    return countdownOver ? "Reward earned: " + prize : "Watch to the end for " + prize;
}

AdsSdk::AdsSdk(AdsSettings settings, std::uint32_t gameSeed)
    : _settings(std::move(settings)), _networkReachable(_settings.networkReachable) {
    // Each format gets its own random stream, so extra interstitial loads do not shift the results
    // of rewarded ones. Seed 1 gives 7920, 112649 and 217378; larger seeds simply wrap, as the
    // arithmetic is unsigned.
    std::uint32_t seed = _settings.seed.value_or(gameSeed);
    for (std::size_t i = 0; i < _draws.size(); ++i)
        _draws[i].random.Seed(seed * 7919u + static_cast<std::uint32_t>(i) * 104729u + 1u);
}

AdsSdk& AdsSdk::Install(Runtime& runtime, const AdsSettings& settings, bool autoClose) {
    // Must be asked before Add, which makes the answer true for every later call. It keeps a
    // second Install from registering a second Update stage.
    bool first = runtime.Shared().Find<AdsSdk>() == nullptr;
    AdsSdk& sdk = runtime.Shared().Add<AdsSdk>(settings, runtime.GetOptions().seed);
    sdk.SetAutoClose(autoClose);
    if (first)
        runtime.AddStage(FrameStage::Services, [&runtime](float) {
            // Looked up on every frame instead of captured, because a later Install replaces the
            // instance while this stage stays registered.
            if (AdsSdk* installed = runtime.Shared().Find<AdsSdk>())
                installed->Update(runtime.GetTime().realtimeSinceStartup);
        });
    return sdk;
}

void AdsSdk::Update(double now) {
    // The clock never runs backwards, even if a caller passes an earlier time.
    _now = std::max(_now, now);
    while (true) {
        // The earliest action is searched afresh on each pass, since a running action may schedule
        // more. Equal times run in the order they were scheduled. An action added with no delay
        // still runs within this same call.
        auto due = std::min_element(_scheduled.begin(), _scheduled.end(), [](const auto& a, const auto& b) {
            return a.at < b.at || (a.at == b.at && a.order < b.order);
        });
        if (due == _scheduled.end() || due->at > _now)
            break;
        // Moved out and erased before it runs: the action may append to _scheduled, which would
        // invalidate the iterator and the function being executed.
        auto run = std::move(due->run);
        _scheduled.erase(due);
        run();
    }
    std::vector<std::function<void()>> batch;
    // Swapping leaves _queue empty for what the handlers raise, so a handler that loads or shows
    // again cannot keep this loop going or disturb the vector it walks. Notifications queued by
    // the actions above are still part of this batch.
    batch.swap(_queue);
    for (auto& notification : batch)
        notification();
}

void AdsSdk::Schedule(double delay, std::function<void()> run) {
    // The delay counts from the clock of the last Update, not from the due time of the action that
    // asks. If Update jumps from 1 to 3, an action due at 1.5 that schedules 2 seconds more gets
    // 5, not 3.5.
    _scheduled.push_back({_now + std::max(0.0, delay), ++_scheduleOrder, std::move(run)});
}

void AdsSdk::SetSdkKey(std::string sdkKey) {
    _sdkKey = std::move(sdkKey);
}

void AdsSdk::InitializeSdk() {
    if (_initializing || _initialized) {
        Log::Info("Ads: the SDK is already initialising");
        return;
    }
    if (_sdkKey.empty()) {
        Log::Error("Ads: no SDK key is set; the SDK does not initialise");
        return;
    }
    _initializing = true;
    // Without a delay _initializing stays true for good, so further calls stop at the first check
    // and loads keep failing as not initialised.
    if (!_settings.initDelaySeconds) {
        Log::Info("Ads: initialising (set never to finish)");
        return;
    }
    Log::Info("Ads: initialising ({:.2f} s)", *_settings.initDelaySeconds);
    Schedule(*_settings.initDelaySeconds, [this] {
        _initialized = true;
        _initializing = false;
        SdkConfiguration configuration;
        configuration.consentDialogState =
            _settings.consentDialogApplies ? ConsentDialogState::Applies : ConsentDialogState::DoesNotApply;
        configuration.countryCode = _settings.countryCode;
        Log::Info("Ads: SDK initialised (consent dialog applies: {})", _settings.consentDialogApplies);
        // Banners created before initialisation have been waiting as Idle; their loads start here,
        // ahead of the sdkInitialized notification.
        for (auto& [id, banner] : _banners)
            if (banner.state == AdUnitState::Idle)
                StartBannerLoad(banner);
        Enqueue([this, configuration] { sdkInitialized.Raise(configuration); });
    });
}

void AdsSdk::SetHasUserConsent(bool hasUserConsent) {
    _hasUserConsent = hasUserConsent;
    Log::Info("Ads: user consent set to {}", hasUserConsent);
}

void AdsSdk::ShowMediationDebugger() {
    ++_debuggerOpenCount;
    std::string report =
        fmt::format("Ads mediation debugger: initialised {}, user consent {}, network {}", _initialized,
                    _hasUserConsent, _networkReachable ? "reachable" : "unreachable");
    // Banners live in a map of their own and are listed separately below.
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded})
        for (const auto& [id, unit] : UnitsOf(format))
            report += fmt::format("\n  {} {}: {}", FormatName(format), id, StateName(unit.state));
    for (const auto& [id, banner] : _banners)
        report +=
            fmt::format("\n  banner {}: {}{}", id, StateName(banner.state), banner.visible ? ", shown" : "");
    Log::Info(report);
}

AdUnitState AdsSdk::StateOf(AdFormat format, const std::string& adUnitId) const {
    // Banners must branch off first, as UnitsOf answers with the interstitial map for every format
    // but Rewarded.
    if (format == AdFormat::Banner) {
        const BannerState* banner = FindBanner(adUnitId);
        return banner ? banner->state : AdUnitState::Idle;
    }
    const Units& units = UnitsOf(format);
    auto it = units.find(adUnitId);
    return it == units.end() ? AdUnitState::Idle : it->second.state;
}

bool AdsSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
    return _initialized && StateOf(format, adUnitId) == AdUnitState::Ready;
}

void AdsSdk::Load(AdFormat format, const std::string& adUnitId) {
    if (!_initialized) {
        Log::Warning("Ads: {} {} asked to load before the SDK is initialised", FormatName(format), adUnitId);
        // The failure is queued like any other result, so callers get loadFailed from Update and
        // not from within their own call.
        Enqueue([this, format, adUnitId] {
            EventsOf(format).loadFailed.Raise(adUnitId,
                                              {AdErrorInfo::notInitialized, "The SDK is not initialised"});
        });
        return;
    }
    Unit& unit = UnitsOf(format)[adUnitId];
    // A unit carries one load or ad at a time. A request while it is Loading, Ready or Showing
    // raises no notification of its own.
    if (unit.state != AdUnitState::Idle) {
        Log::Info("Ads: {} {} is {}; the load request is ignored", FormatName(format), adUnitId,
                  StateName(unit.state));
        return;
    }
    StartLoad(format, adUnitId, unit);
}

// The outcome is settled when the load starts, and only its delivery waits. Drawing the outcome
// before the latency fixes the order in which the random stream is used; swapping the two would
// change every seeded run. A timeout takes its fixed length and draws no latency.
void AdsSdk::StartLoad(AdFormat format, const std::string& adUnitId, Unit& unit) {
    unit.state = AdUnitState::Loading;
    unit.token = ++_tokens;
    AdOutcome outcome = NextOutcome(format);
    float delay = outcome == AdOutcome::Timeout ? _settings.Of(format).timeoutSeconds : DrawLatency(format);
    Schedule(delay, [this, format, adUnitId, outcome] { FinishLoad(format, adUnitId, outcome); });
}

void AdsSdk::FinishLoad(AdFormat format, const std::string& adUnitId, AdOutcome outcome) {
    Unit& unit = UnitsOf(format)[adUnitId];
    // The network is checked when the load ends, so losing it midway fails a load that was due to
    // fill, and regaining it in time lets the chosen outcome stand.
    if (!_networkReachable)
        outcome = AdOutcome::NetworkError;
    // DisplayFailed counts as a successful load here; the failure comes out in Show.
    if (outcome != AdOutcome::Fill && outcome != AdOutcome::DisplayFailed) {
        unit.state = AdUnitState::Idle;
        Enqueue([this, format, adUnitId, error = AdErrorInfo::Of(outcome)] {
            EventsOf(format).loadFailed.Raise(adUnitId, error);
        });
        return;
    }
    unit.state = AdUnitState::Ready;
    unit.outcome = outcome;
    unit.ad = AdInfo{adUnitId, format, std::string(networkName), {}, ++_creatives, _now};
    float lifetime = _settings.Of(format).expireSeconds;
    // The token ties the timer to this very ad. A lifetime of 0 sets no timer.
    if (lifetime > 0)
        Schedule(lifetime, [this, format, adUnitId, token = unit.token] { Expire(format, adUnitId, token); });
    Enqueue([this, format, adUnitId, ad = unit.ad] { EventsOf(format).loaded.Raise(adUnitId, ad); });
}

void AdsSdk::Expire(AdFormat format, const std::string& adUnitId, std::uint64_t token) {
    Unit& unit = UnitsOf(format)[adUnitId];
    // Stale timers stop here. If the ad of token 4 was shown and the unit loaded again as token 5,
    // the timer of 4 finds another token; if ad 4 is still on screen, the state check stops it.
    if (unit.token != token || unit.state != AdUnitState::Ready)
        return;
    Log::Info("Ads: the {} ad of {} expired unshown; loading a fresh one", FormatName(format), adUnitId);
    StartLoad(format, adUnitId, unit);
}

void AdsSdk::ForceNextOutcome(AdFormat format, AdOutcome outcome) {
    _draws[Index(format)].forced = outcome;
}

std::optional<AdOutcome> AdsSdk::ForcedOutcome(AdFormat format) const {
    return _draws[Index(format)].forced;
}

// Sources are tried in order: the forced outcome, the settings list, then the fill rate. Taking
// the forced one clears it and does not advance the list. With a list of NoFill and Fill, the
// first two unforced loads use those and the third draws.
AdOutcome AdsSdk::NextOutcome(AdFormat format) {
    FormatDraws& draws = _draws[Index(format)];
    if (const std::optional<AdOutcome> forced = std::exchange(draws.forced, std::nullopt))
        return *forced;
    const AdFormatSettings& settings = _settings.Of(format);
    if (draws.nextOutcome < settings.outcomes.size())
        return settings.outcomes[draws.nextOutcome++];
    float draw = draws.random.Value();
    // At a fill rate of 0.9 a draw of 0.35 fills and one of 0.95 does not. A rate of 1 fills
    // whatever the draw, which is still taken from the stream.
    bool filled = settings.fillRate >= 1 || draw < settings.fillRate;
    return filled ? AdOutcome::Fill : AdOutcome::NoFill;
}

float AdsSdk::DrawLatency(AdFormat format) {
    const AdFormatSettings& settings = _settings.Of(format);
    return _draws[Index(format)].random.Range(settings.latencyMin, settings.latencyMax);
}

void AdsSdk::FailDisplay(AdFormat format, const std::string& adUnitId, AdErrorInfo error, AdInfo ad) {
    Enqueue([this, format, adUnitId, error = std::move(error), ad = std::move(ad)] {
        EventsOf(format).displayFailed.Raise(adUnitId, error, ad);
    });
}

void AdsSdk::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    AdInfo unknownAd{adUnitId, format, std::string(networkName), placement, 0, 0};
    if (!_initialized)
        return FailDisplay(format, adUnitId, {AdErrorInfo::notInitialized, "The SDK is not initialised"},
                           unknownAd);
    auto it = UnitsOf(format).find(adUnitId);
    // A unit whose own ad is on screen also ends here, since its state is Showing. The
    // alreadyShowing error below is for a second unit, whose ad stays Ready.
    if (it == UnitsOf(format).end() || it->second.state != AdUnitState::Ready)
        return FailDisplay(format, adUnitId, {AdErrorInfo::notReady, "No ad is ready for this ad unit"},
                           unknownAd);
    if (_shown)
        return FailDisplay(format, adUnitId, {AdErrorInfo::alreadyShowing, "Another ad is on screen"},
                           unknownAd);
    Unit& unit = it->second;
    unit.ad.placement = placement;
    // The failed ad is used up, so the unit needs a new load before it can show.
    if (unit.outcome == AdOutcome::DisplayFailed) {
        unit.state = AdUnitState::Idle;
        return FailDisplay(format, adUnitId, AdErrorInfo::Of(AdOutcome::DisplayFailed), unit.ad);
    }
    unit.state = AdUnitState::Showing;
    const AdFormatSettings& settings = _settings.Of(format);
    ShownAd shown;
    shown.format = format;
    shown.ad = unit.ad;
    shown.startedAt = _now;
    shown.durationSeconds = settings.durationSeconds;
    shown.rewardTiming = format == AdFormat::Rewarded ? settings.reward : RewardTiming::Never;
    shown.reward = {"coins", 1};
    _shown = shown;
    Enqueue([this, format, adUnitId, ad = unit.ad] { EventsOf(format).displayed.Raise(adUnitId, ad); });
    // The new token lets EndCountdown tell this ad from an earlier one.
    Schedule(settings.durationSeconds, [this, token = ++_shownToken] { EndCountdown(token); });
}

void AdsSdk::EndCountdown(std::uint64_t token) {
    if (!_shown || token != _shownToken)
        return;
    _shown->countdownOver = true;
    // Queued before the automatic close below, so that receivedReward reaches the handlers ahead
    // of hidden.
    if (_shown->format == AdFormat::Rewarded && _shown->rewardTiming == RewardTiming::BeforeHidden)
        Enqueue([this, id = _shown->ad.adUnitIdentifier, reward = _shown->reward, ad = _shown->ad] {
            rewarded.receivedReward.Raise(id, reward, ad);
        });
    if (_autoClose)
        CloseShownAd();
}

bool AdsSdk::CloseShownAd() {
    if (!_shown || !_shown->countdownOver)
        return false;
    // The ad is moved out because the slot is emptied next, while its data is still needed for the
    // notifications.
    ShownAd closed = std::move(*_shown);
    _shown.reset();
    const std::string& id = closed.ad.adUnitIdentifier;
    UnitsOf(closed.format)[id].state = AdUnitState::Idle;
    Enqueue([this, format = closed.format, id, ad = closed.ad] { EventsOf(format).hidden.Raise(id, ad); });
    // The hidden notification is already queued, so the reward follows it even with a delay of 0.
    if (closed.format == AdFormat::Rewarded && closed.rewardTiming == RewardTiming::AfterHidden)
        Schedule(_settings.rewarded.rewardDelaySeconds, [this, id, reward = closed.reward, ad = closed.ad] {
            Enqueue([this, id, reward, ad] { rewarded.receivedReward.Raise(id, reward, ad); });
        });
    return true;
}

void AdsSdk::ClickShownAd() {
    if (!_shown)
        return;
    // A click leaves the ad and its countdown as they are, and counts before the countdown ends as
    // well as after.
    Enqueue([this, format = _shown->format, ad = _shown->ad] {
        EventsOf(format).clicked.Raise(ad.adUnitIdentifier, ad);
    });
}

} // namespace Engine
