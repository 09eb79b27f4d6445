#pragma once

#include "engine/physics/PhysicsCallbacks.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Rigidbody;
}

namespace Client::View {

/// On every stone template: its body, its blast radius, and whether it has touched anything since
/// its object was last enabled (taken from a pool).
class ProjectileStone : public Engine::Behaviour, public Engine::PhysicsCallbacks {
public:
    Engine::Ref<Engine::Rigidbody> rigidbody;
    float explodeRadius = 2; ///< Metres. [Limit: >= 0]
    bool isCollision = false;

    /// Held in the sling: carried by the slingshot, touching nothing.
    void SetLoaded();
    /// Handed to physics at `velocity` (m/s) and `angularVelocity` (radians/s).
    void Launch(const glm::vec3& velocity, const glm::vec3& angularVelocity);

    void Awake() override;
    void OnEnable() override { isCollision = false; }
    void OnCollisionBegin(const Engine::Collision&) override { isCollision = true; }
};

} // namespace Client::View
