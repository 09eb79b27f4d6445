#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/core/config/CameraConfig.h"
#include "game/views/ViewsFwd.h"

#include <cstdint>
#include <vector>

namespace Client {

/// The references of a level scene, set by the scene's content.
class SceneData : public Engine::Behaviour {
public:
    Engine::ObjectRef cameraTransform;                        ///< The camera that the camera system turns.
    Engine::Ref<SlingshotView> slingshotView;                 ///< The level's slingshot.
    Engine::Ref<EnemyWavePoint> enemyWavePoint;               ///< An optional single wave point.
    std::vector<Engine::Ref<EnemyWavePoint>> enemyWavePoints; ///< The level's wave points.
    Engine::ObjectRef door;        ///< The player's door, the enemies' final target.
    std::int32_t doorHealth = 100; ///< The door's starting health. [Limit: > 0]
    CameraConfig cameraConfig;     ///< Camera tuning of this level.
};

} // namespace Client
