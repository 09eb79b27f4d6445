#pragma once

#include "engine/ads/AdsSettings.h"
#include "engine/analytics/AttributionService.h"
#include "engine/analytics/EventReporter.h"
#include "engine/analytics/GameAnalyticsService.h"
#include "engine/analytics/SocialService.h"

#include <filesystem>
#include <string>

namespace Engine {

class Runtime;
class Template;

/// The outside reporting services of the runtime: the event reporter, the social-network SDK, the
/// game-analytics SDK and the install-attribution SDK. They live as long as the runtime's scenes.
class OutsideServices {
public:
    OutsideServices(std::filesystem::path eventsFile, std::string runId, const Time* clock,
                    const OutsideServicesSettings& settings);

    /// Makes the services of the runtime (replacing earlier ones) with the events file
    /// analytics/events.jsonl in the data folder, and updates them at the start of each frame.
    static OutsideServices& Install(Runtime& runtime, const OutsideServicesSettings& settings,
                                    std::string runId);
    /// analytics/events.jsonl under the data folder.
    static std::filesystem::path EventsFile(const std::filesystem::path& dataFolder);

    /// The scene objects of the SDKs: the event reporter's activates it, the game-analytics one lets
    /// it initialise, and the attribution one starts attribution when it wakes.
    static const Template& EventReporterTemplate();
    static const Template& GameAnalyticsTemplate();
    static const Template& AttributionTemplate();

    void Update(double now) { social.Update(now); }

    EventReporter reporter;             ///< The event-analytics SDK's shared reporter.
    SocialService social;               ///< The social-network SDK.
    GameAnalyticsService gameAnalytics; ///< The game-analytics SDK.
    AttributionService attribution;     ///< The install-attribution SDK.
};

} // namespace Engine
