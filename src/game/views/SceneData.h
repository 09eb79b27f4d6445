#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/core/config/CameraConfig.h"
#include "game/views/ViewsFwd.h"

#include <cstdint>
#include <vector>

namespace Engine {
class ParticleSystem;
class Template;
} // namespace Engine

namespace Client {

/// The references of a level scene, set by the scene's content.
class SceneData : public Engine::Behaviour {
public:
    Engine::ObjectRef cameraTransform;                        ///< The camera that the camera system turns.
    Engine::Ref<SlingshotView> slingshotView;                 ///< The level's slingshot.
    Engine::Ref<EnemyWavePoint> enemyWavePoint;               ///< An optional single wave point.
    std::vector<Engine::Ref<EnemyWavePoint>> enemyWavePoints; ///< The level's wave points.
    Engine::ObjectRef door;                         ///< The player's door, the enemies' final target.
    std::int32_t doorHealth = 100;                  ///< The door's starting health. [Limit: > 0]
    CameraConfig cameraConfig;                      ///< Camera tuning of this level.
    Engine::Ref<Engine::ParticleSystem> stoneFx;    ///< Played where a stone bursts; optional.
    Engine::Ref<Engine::ParticleSystem> arrowHitFx; ///< Played where an arrow hits; optional.
    Engine::Ref<Engine::ParticleSystem> slingshotCreateProjectileFx; ///< Played at each load; optional.
    const Engine::Template* projectileTrailPrefab = nullptr; ///< Trail of stones and queued items; optional.
    const Engine::Template* projectileSpecUnitTrailPrefab = nullptr; ///< Trail of the special unit; optional.
    Engine::Ref<Engine::ParticleSystem> characterBlowFx; ///< The one effect of melee blows; optional.
};

} // namespace Client
