#pragma once

#include <cstdint>
#include <string>

namespace Client {

/// Advertising settings.
struct AdsConfig {
    struct AppLovin {
        /// Ad unit identifiers of one platform.
        struct Platform {
            std::string interstitialKey;
            std::string rewardedKey;
            std::string bannerKey;
        };

        std::string sdkKey; ///< The advertising SDK key.
        Platform android;
        Platform ios;

        /// The identifiers the game uses: those of `android` on every platform.
        const Platform& GetCurrentPlatform() const { return android; }
        const std::string& interstitialKey() const { return GetCurrentPlatform().interstitialKey; }
        const std::string& rewardedKey() const { return GetCurrentPlatform().rewardedKey; }
    };

    AppLovin applovin;
    std::int32_t interstitialCooldownInSeconds = 0; ///< Least time between two interstitials. [Limit: >= 0]
    std::int32_t minLevelForRewardedVideos = 0;     ///< Read by no system.
    /// The privacy policy the consent screen links to: a web address, or an .html page of the content
    /// folder.
    std::string privacyUrl;
};

} // namespace Client
