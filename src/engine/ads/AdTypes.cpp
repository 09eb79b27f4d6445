/*
 * Turns the ad enums and records into text, and maps a failed outcome to its error code and
 * message. The name functions return views of string literals, which stay valid for the whole run
 * and can be kept without copying.
 */
#include "engine/ads/AdTypes.h"

#include <fmt/format.h>

namespace Engine {

std::string_view FormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::Banner:
        return "banner";
    }
    // Reached only by a value outside the enum; with no default case, a compiler can warn when a
    // new format is left out.
    return "unknown";
}

std::string_view StateName(AdUnitState state) {
    switch (state) {
    case AdUnitState::Idle:
        return "idle";
    case AdUnitState::Loading:
        return "loading";
    case AdUnitState::Ready:
        return "ready";
    case AdUnitState::Showing:
        return "showing";
    }
    return "unknown";
}

std::string_view OutcomeName(AdOutcome outcome) {
    switch (outcome) {
    case AdOutcome::Fill:
        return "fill";
    case AdOutcome::NoFill:
        return "no_fill";
    case AdOutcome::NetworkError:
        return "network_error";
    case AdOutcome::Timeout:
        return "timeout";
    case AdOutcome::DisplayFailed:
        return "display_failed";
    }
    return "unknown";
}

std::string_view RewardTimingName(RewardTiming timing) {
    switch (timing) {
    case RewardTiming::BeforeHidden:
        return "before_hidden";
    case RewardTiming::AfterHidden:
        return "after_hidden";
    case RewardTiming::Never:
        return "never";
    }
    return "unknown";
}

std::string AdInfo::ToString() const {
    // Doubled braces print as single ones in fmt, and the format goes through FormatName to appear
    // as a word. The load time is left out of the text.
    return fmt::format("{{adUnitId={}, format={}, network={}, placement={}, creativeId={}}}",
                       adUnitIdentifier, FormatName(format), networkName, placement, creativeId);
}

// Fill is not a failure: it leaves the switch and yields code 0 with an empty message, and no
// listed code is 0.
AdErrorInfo AdErrorInfo::Of(AdOutcome outcome) {
    switch (outcome) {
    case AdOutcome::NoFill:
        return {noFill, "No Fill"};
    case AdOutcome::NetworkError:
        return {networkError, "Network error: the device is offline or the server could not be reached"};
    case AdOutcome::Timeout:
        return {timeout, "Timeout: the ad network did not answer in time"};
    case AdOutcome::DisplayFailed:
        return {displayFailed, "Display failed: the ad could not be presented"};
    case AdOutcome::Fill:
        break;
    }
    return {};
}

std::string AdErrorInfo::ToString() const {
    // A no-fill error reads {code=204, message=No Fill}.
    return fmt::format("{{code={}, message={}}}", code, message);
}

} // namespace Engine
