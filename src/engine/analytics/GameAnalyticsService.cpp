#include "engine/analytics/GameAnalyticsService.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace Engine {

void GameAnalyticsService::Initialize() {
    if (!_objectPresent)
        throw std::runtime_error("GameAnalytics: there is no game-analytics object to initialise");
    if (_initialized) {
        Log::Info("GameAnalytics: already initialised");
        return;
    }
    _initialized = true;
    Log::Info("GameAnalytics: initialised");
}

void GameAnalyticsService::SetEnabledEventSubmission(bool enabled) {
    _eventSubmission = enabled;
    Log::Info("GameAnalytics: event submission {}", enabled ? "on" : "off");
}

} // namespace Engine
