#pragma once

#include "engine/ads/AdTypes.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class JsonNode;

/// How the SDK serves one format: the seeded fill rate and latency, or a list of forced outcomes.
struct AdFormatSettings {
    float fillRate = 1;         ///< Chance that a load fills. [Limit: 0 to 1]
    float latencyMin = 0.5f;    ///< Shortest load, seconds of real time. [Limit: >= 0]
    float latencyMax = 1.5f;    ///< Longest load, seconds of real time. [Limit: >= latencyMin]
    float timeoutSeconds = 10;  ///< How long a load that times out takes. [Limit: >= 0]
    float expireSeconds = 3600; ///< Lifetime of a loaded ad left unshown; 0 never expires. [Limit: >= 0]
    float durationSeconds = 5;  ///< Countdown of a full-screen ad; headless it closes then. [Limit: >= 0]
    RewardTiming reward = RewardTiming::BeforeHidden; ///< Rewarded videos only.
    float rewardDelaySeconds = 0.5f; ///< Reward after the hidden notification, seconds. [Limit: >= 0]
    float bannerRetrySeconds = 30;   ///< Banners only: the SDK's own retry after a failed load. [Limit: > 0]
    /// Outcomes of the first loads, one per load in order; later loads follow the fill rate.
    std::vector<AdOutcome> outcomes;
};

/// Settings of the outside services that stand beside the advertising SDK.
struct OutsideServicesSettings {
    float socialInitSeconds = 0.3f; ///< Real time the social-network SDK takes to initialise. [Limit: >= 0]
    bool socialInitFails = false;   ///< Initialising the social-network SDK throws.
};

/// Everything the local advertising SDK does, read from content/ads.json or the file of --ads.
struct AdsSettings {
    std::optional<std::uint32_t> seed; ///< Seed of the fill and latency draws; the game's seed when absent.
    std::optional<float> initDelaySeconds = 0.5f; ///< Real time to initialise; none: never. [Limit: >= 0]
    bool consentDialogApplies = false;            ///< Reported by the SDK-initialised notification.
    std::string countryCode = "DE";               ///< Reported by the SDK-initialised notification.
    bool networkReachable = true; ///< The device's network; while unreachable every load fails.
    AdFormatSettings interstitial;
    AdFormatSettings rewarded;
    AdFormatSettings banner;
    OutsideServicesSettings services;

    const AdFormatSettings& Of(AdFormat format) const;

    /// Reads a settings document; throws JsonException at the first fault.
    static AdsSettings FromJson(const JsonNode& root);
    /// Reads a settings file, or names its first fault.
    static Result<AdsSettings> Load(const std::filesystem::path& file, const std::string& shownName);
};

} // namespace Engine
