/*
 * Turns a JSON settings document into AdsSettings, checking ranges and names on the way. FromJson
 * reads the top level and hands each format's section to ReadFormat, which starts from the
 * defaults and overwrites what the document gives. The first fault ends the reading with an
 * exception, so a caller of FromJson never receives half-read settings. Load applies the same
 * rules to a file and returns a Result.
 */
#include "engine/ads/AdsSettings.h"

#include "engine/json/JsonReader.h"

#include <array>
#include <fmt/format.h>

namespace Engine {
namespace {

// Upper limit of every duration read here, roughly eleven and a half days.
constexpr float maxSeconds = 1e6f;

// Compares the text with the name of each allowed value and collects the names passed over, so a
// failure can list the choices, as in: one of "fill", "no_fill". There is no return after Fail, so
// the function relies on it throwing.
template <class Enum, std::size_t N>
Enum ReadEnum(const JsonNode& node, const std::array<Enum, N>& values, std::string_view (*name)(Enum)) {
    std::string text = node.String();
    std::string names;
    for (Enum value : values) {
        if (text == name(value))
            return value;
        names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", name(value));
    }
    node.Fail("one of " + names);
}

// An absent key keeps the fallback, while 0 is accepted as a real value; for expireSeconds it
// turns expiry off.
float Seconds(const JsonNode& node, std::string_view key, float fallback) {
    auto member = node.Find(key);
    return member ? member->Float(0, maxSeconds) : fallback;
}

AdFormatSettings ReadFormat(const JsonNode& node, AdFormat format) {
    AdFormatSettings s;
    // Each format has its own list of permitted keys. A new key must be added here as well as read
    // below.
    if (format == AdFormat::Rewarded)
        node.ExpectOnly({"fillRate", "latencySeconds", "timeoutSeconds", "expireSeconds", "durationSeconds",
                         "outcomes", "reward", "rewardDelaySeconds"});
    else if (format == AdFormat::Banner)
        node.ExpectOnly({"fillRate", "latencySeconds", "timeoutSeconds", "retrySeconds", "outcomes"});
    else
        node.ExpectOnly(
            {"fillRate", "latencySeconds", "timeoutSeconds", "expireSeconds", "durationSeconds", "outcomes"});
    if (auto fill = node.Find("fillRate"))
        s.fillRate = fill->Float(0, 1);
    if (auto latency = node.Find("latencySeconds")) {
        // The size is checked before At(0) and At(1) are used.
        if (!latency->IsArray() || latency->Size() != 2)
            latency->Fail("an array of 2 numbers [shortest, longest]");
        s.latencyMin = latency->At(0).Float(0, maxSeconds);
        // The shortest latency is the lower limit of the longest, so it must be read first: [0.3,
        // 1.5] passes, while [2, 1] fails because 1 is below 2.
        s.latencyMax = latency->At(1).Float(s.latencyMin, maxSeconds);
    }
    s.timeoutSeconds = Seconds(node, "timeoutSeconds", s.timeoutSeconds);
    s.expireSeconds = Seconds(node, "expireSeconds", s.expireSeconds);
    s.durationSeconds = Seconds(node, "durationSeconds", s.durationSeconds);
    s.rewardDelaySeconds = Seconds(node, "rewardDelaySeconds", s.rewardDelaySeconds);
    // The minimum is above zero for a reason. With no latency and no retry delay, a banner that
    // keeps failing would always be due again at the same clock time, and AdsSdk::Update would
    // never leave its loop. At 0.1 the retry waits for a later update.
    if (auto retry = node.Find("retrySeconds"))
        s.bannerRetrySeconds = retry->Float(0.1f, maxSeconds);
    if (auto reward = node.Find("reward"))
        s.reward = ReadEnum(
            *reward, std::array{RewardTiming::BeforeHidden, RewardTiming::AfterHidden, RewardTiming::Never},
            RewardTimingName);
    if (auto outcomes = node.Find("outcomes")) {
        if (!outcomes->IsArray())
            outcomes->Fail("an array of outcomes");
        // The order matters, as AdsSdk takes one entry per load from the front. Repeated outcomes
        // are kept.
        for (std::size_t i = 0; i < outcomes->Size(); ++i)
            s.outcomes.push_back(
                ReadEnum(outcomes->At(i),
                         std::array{AdOutcome::Fill, AdOutcome::NoFill, AdOutcome::NetworkError,
                                    AdOutcome::Timeout, AdOutcome::DisplayFailed},
                         OutcomeName));
    }
    return s;
}

} // namespace

// The banner return stands after the switch so that every path returns a value. The reference
// points into this object and lasts only as long as it does.
const AdFormatSettings& AdsSettings::Of(AdFormat format) const {
    switch (format) {
    case AdFormat::Interstitial:
        return interstitial;
    case AdFormat::Rewarded:
        return rewarded;
    case AdFormat::Banner:
        break;
    }
    return banner;
}

// {
//   "seed": 7,                          // optional: the game's seed when absent
//   "initDelaySeconds": 0.5,            // or "never"
//   "consentDialogApplies": false, "countryCode": "DE", "networkReachable": true,
//   "interstitial": {"fillRate": 0.9, "latencySeconds": [0.3, 1.5], "outcomes": ["no_fill", "fill"], ...},
//   "rewarded": {..., "reward": "before_hidden"},
//   "banner": {"fillRate": 1, "retrySeconds": 30},
//   "services": {"socialInitSeconds": 0.3, "socialInitFails": false}
// }
AdsSettings AdsSettings::FromJson(const JsonNode& root) {
    root.ExpectOnly({"seed", "initDelaySeconds", "consentDialogApplies", "countryCode", "networkReachable",
                     "interstitial", "rewarded", "banner", "services"});
    AdsSettings s;
    // Left empty when absent, which makes the AdsSdk constructor fall back to the game's seed.
    if (auto seed = root.Find("seed"))
        s.seed = seed->Uint();
    if (auto delay = root.Find("initDelaySeconds")) {
        if (delay->IsString()) {
            if (delay->String() != "never")
                delay->Fail("a number of seconds or \"never\"");
            // The default is half a second, so "never" has to clear the value; an empty delay is
            // what InitializeSdk takes as never finishing.
            s.initDelaySeconds.reset();
        } else {
            s.initDelaySeconds = delay->Float(0, maxSeconds);
        }
    }
    s.consentDialogApplies = root.Bool("consentDialogApplies", s.consentDialogApplies);
    s.countryCode = root.String("countryCode", s.countryCode);
    s.networkReachable = root.Bool("networkReachable", s.networkReachable);
    // A section that is present replaces the whole format, with defaults for the keys it omits. A
    // section that is absent leaves the format entirely at its defaults.
    if (auto node = root.Find("interstitial"))
        s.interstitial = ReadFormat(*node, AdFormat::Interstitial);
    if (auto node = root.Find("rewarded"))
        s.rewarded = ReadFormat(*node, AdFormat::Rewarded);
    if (auto node = root.Find("banner"))
        s.banner = ReadFormat(*node, AdFormat::Banner);
    if (auto services = root.Find("services")) {
        services->ExpectOnly({"socialInitSeconds", "socialInitFails"});
        s.services.socialInitSeconds = Seconds(*services, "socialInitSeconds", s.services.socialInitSeconds);
        s.services.socialInitFails = services->Bool("socialInitFails", s.services.socialInitFails);
    }
    return s;
}

// FromJson is passed on as the parser, so settings from a file and from a document in memory meet
// the same checks.
Result<AdsSettings> AdsSettings::Load(const std::filesystem::path& file, const std::string& shownName) {
    return LoadRecord(file, shownName, FromJson);
}

} // namespace Engine
