/*
 * Keeps the SDK's switches and ties initialisation to its scene object: Initialize fails while the
 * object is absent and merely logs when repeated. Removing the object later does not undo an
 * initialisation already made.
 */
#include "engine/analytics/GameAnalyticsService.h"

#include "engine/core/Log.h"

namespace Engine {

Status GameAnalyticsService::Initialize() {
    if (!_objectPresent)
        return Error{"GameAnalytics", "", "a game-analytics object to initialise", "none"};
    if (_initialized) {
        Log::Info("GameAnalytics: already initialised");
        return {};
    }
    _initialized = true;
    Log::Info("GameAnalytics: initialised");
    return {};
}

void GameAnalyticsService::SetEnabledEventSubmission(bool enabled) {
    _eventSubmission = enabled;
    Log::Info("GameAnalytics: event submission {}", enabled ? "on" : "off");
}

} // namespace Engine
