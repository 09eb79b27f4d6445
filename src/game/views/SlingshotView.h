#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/core/config/CharacterProjectileConfig.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine {
class Animator;
}

namespace Client {

class TrajectoryLine;

/// The level's slingshot, carried by the camera: its tuning, where projectiles sit, the trajectory
/// preview, and its stretched look (the pouch pulled back with the bands following it).
class SlingshotView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animatorr; ///< Optional; told "isStretched".
    float throwForce = 10;                   ///< Launch speed, m/s. [Limit: > 0]
    float cooldownDuration = 2;              ///< Seconds of reload after each shot and before the first.
    float arrowScatter = 10;                 ///< Spread of the second and later arrows of a shot, degrees.
    float stretchedStateDurationMin = 1;     ///< Least time aiming scheme A stays stretched, seconds.
    CharacterProjectileConfig arrowConfig;
    CharacterProjectileConfig stoneConfig;
    glm::vec3 characterrRabberOffset{0}; ///< Where a unit sits in the sling, in the rubber point's axes.
    Engine::ObjectRef rabberPoint;       ///< Where projectiles are placed; the preview starts here.
    Engine::Ref<TrajectoryLine> trajectoryView;
    Engine::LayerMask trajectotyMarkerGroundMask = 1; ///< What the ground marker lands on.
    Engine::ObjectRef trajectoryMarker;
    bool needEditorBreakOnShot = false; ///< Editor aid; not read by the game.

    Engine::ObjectRef pouch;                 ///< Moves back when stretched; carries the rubber point.
    std::vector<Engine::ObjectRef> bands;    ///< One per fork tip, stretched from its tip to the pouch.
    std::vector<Engine::ObjectRef> bandTips; ///< The fork tips, in the order of `bands`.
    float stretchPull = 0.45f;               ///< How far the pouch moves back when stretched, metres.
    float stretchTime = 0.12f;               ///< Seconds the pouch takes to move. [Limit: > 0]

    /// Shows the slingshot stretched or at rest (the pouch eases between the two).
    void SetStretched(bool stretched);
    bool IsStretched() const { return _stretched; }

    void Awake() override;
    void LateUpdate() override;

private:
    void PlaceBands();

    bool _stretched = false;
    float _pull = 0; ///< 0 at rest, 1 fully stretched.
    glm::vec3 _pouchRest{0};
};

} // namespace Client
