#pragma once

#include "engine/scene/Ref.h"
#include "game/views/ViewsFwd.h"

#include <cstdint>

// Records of the enemy wave points.
namespace Client::Components {

/// One entity per wave point.
struct WavePoint {
    std::int32_t id = 0;         ///< Waves released so far.
    float time = 0;              ///< Seconds accumulated towards the next wave.
    std::int32_t waveCount = 0;  ///< Total waves of this point, fixed on its first run.
    std::int32_t levelRound = 0; ///< Full rounds of the level list the player has completed.
    bool needInit = true;        ///< waveCount is still to be fixed.
    Engine::Ref<EnemyWavePoint> view;

    void Init(std::int32_t round, Engine::Ref<EnemyWavePoint> point) {
        levelRound = round;
        view = point;
    }
};

/// Remove all wave points.
struct WavePointDeleteAllCmd {};
/// Start the next wave now (one frame).
struct WavePointSkipTimerCmd {};

} // namespace Client::Components
