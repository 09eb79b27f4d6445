#pragma once

namespace Engine {
class EventReporter;
}

namespace Client {

struct LevelSaves;

/// Reports the end of a level, made anew for each level scene.
class AnalyticsService {
public:
    AnalyticsService(Engine::EventReporter& reporter, const LevelSaves& levelSaves)
        : _yandexAppMetrica(reporter), _levelSaves(levelSaves) {}

    /// "level_finish" with the level index, "win" or "lose", and the play time in seconds.
    void LevelFinish(bool isWin, float time);

private:
    Engine::EventReporter& _yandexAppMetrica;
    const LevelSaves& _levelSaves;
};

} // namespace Client
