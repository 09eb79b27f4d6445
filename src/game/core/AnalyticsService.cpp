/*
 * Sends the level_finish event, reading the level number from the saves at the moment of the call,
 * so it must run before the saved level advances.
 */
#include "game/core/AnalyticsService.h"

#include "engine/analytics/EventReporter.h"
#include "game/core/save/LevelSaves.h"

namespace Client {

void AnalyticsService::LevelFinish(bool isWin, float time) {
    _yandexAppMetrica.ReportEvent("level_finish", {{"level_number", _levelSaves.level},
                                                   {"result", std::string(isWin ? "win" : "lose")},
                                                   {"time", time}});
}

} // namespace Client
