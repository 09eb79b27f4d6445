/*
 * Switches a stone between being carried and flying under physics, clearing the collision flag at
 * each switch so that a contact from before does not count.
 */
#include "game/views/ProjectileStone.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace Client::View {

void ProjectileStone::Awake() {
    // A body already set is kept.
    if (!rigidbody)
        rigidbody = Object().GetBehaviour<Engine::Rigidbody>();
}

void ProjectileStone::SetLoaded() {
    if (Engine::Rigidbody* body = rigidbody.Get()) {
        body->SetKinematic(true);
        body->SetDetectCollisions(false);
    }
    isCollision = false;
}

void ProjectileStone::Launch(const glm::vec3& velocity, const glm::vec3& angularVelocity) {
    isCollision = false;
    Engine::Rigidbody* body = rigidbody.Get();
    if (!body)
        return;
    // The body turns dynamic first, since velocity does not drive a kinematic one.
    body->SetKinematic(false);
    body->SetDetectCollisions(true);
    body->SetVelocity(velocity);
    body->SetAngularVelocity(angularVelocity);
}

} // namespace Client::View
