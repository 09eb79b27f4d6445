#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// The three kinds of advertisement the SDK serves.
enum class AdFormat { Interstitial, Rewarded, Banner };

/// Where an ad unit stands. An ad that stays ready past its lifetime expires unshown: the SDK drops
/// it and loads a fresh one by itself (the unit goes back to Loading).
enum class AdUnitState { Idle, Loading, Ready, Showing };

/// What becomes of one ad: filled (and shown when asked), or one of the ways it goes wrong.
enum class AdOutcome { Fill, NoFill, NetworkError, Timeout, DisplayFailed };

/// When a rewarded video reports its reward: before its hidden notification, after it, or never.
enum class RewardTiming { BeforeHidden, AfterHidden, Never };

/// Whether the SDK's own consent dialog applies to this user.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

std::string_view FormatName(AdFormat format);
std::string_view StateName(AdUnitState state);
std::string_view OutcomeName(AdOutcome outcome);
std::string_view RewardTimingName(RewardTiming timing);

/// What the SDK tells about an ad it loaded or shows.
struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;      ///< The mediated network that filled the ad.
    std::string placement;        ///< The placement given to the show call; empty until shown.
    std::uint32_t creativeId = 0; ///< Counts the ads the SDK has filled, from 1.
    double loadedAt = 0;          ///< Real time of the fill, seconds since start.

    std::string ToString() const;
};

/// Why a load or a show failed.
struct AdErrorInfo {
    /// Error codes in the style of mediation SDKs: negative for client-side faults.
    enum Code : int {
        noFill = 204,
        networkError = -1009,
        timeout = -1001,
        displayFailed = -4205,
        notReady = -4201,
        notInitialized = -5601,
        alreadyShowing = -23,
    };

    int code = 0;
    std::string message;

    static AdErrorInfo Of(AdOutcome outcome);
    std::string ToString() const;
};

/// The reward of a rewarded video (the game does not read it).
struct AdReward {
    std::string label;
    int amount = 0;
};

/// What the SDK-initialised notification carries.
struct SdkConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
    std::string countryCode;
};

} // namespace Engine
