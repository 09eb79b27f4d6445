/*
 * Holds a body's settings and passes them on to its Bullet body when there is one. The mass, drag
 * and flag setters store their value and go through Changed, which has the world retune the body,
 * while the velocity setters write to Bullet directly. OnEnable binds the world that Changed needs
 * and OnDisable lets go of it, so values set in between stay in the fields.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Engine {
namespace {

btRigidBody* NativeOf(PhysicsProxy* proxy) {
    return proxy ? proxy->RigidBody() : nullptr;
}

} // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float mass) {
    // The finite test is needed besides the comparison: NaN <= 0 is false, so NaN would otherwise
    // get through.
    if (!std::isfinite(mass) || mass <= 0) {
        Log::Warning("Rigidbody on \"{}\": mass {} is not a finite positive number; it stays {}",
                     Object().Name(), mass, _mass);
        return;
    }
    _mass = mass;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    // Both ends are accepted, so 0 and 1 pass while 1.01 leaves the old drag in place.
    if (!std::isfinite(drag) || drag < 0 || drag > 1) {
        Log::Warning("Rigidbody on \"{}\": drag {} is outside 0 to 1", Object().Name(), drag);
        return;
    }
    _drag = drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0 || drag > 1) {
        Log::Warning("Rigidbody on \"{}\": angular drag {} is outside 0 to 1", Object().Name(), drag);
        return;
    }
    _angularDrag = drag;
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same value again returns here and spares the world a retune.
    if (_kinematic == kinematic)
        return;
    _kinematic = kinematic;
    Changed();
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (_detectCollisions == detect)
        return;
    _detectCollisions = detect;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    if (_useGravity == use)
        return;
    _useGravity = use;
    Changed();
}

glm::vec3 Rigidbody::Velocity() const {
    const btRigidBody* body = NativeOf(_proxy);
    // Bullet's value wins while a body exists, since stepping changes it without going through
    // SetVelocity.
    return body ? ToGlm(body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!IsFinite(velocity)) {
        Log::Warning("Rigidbody on \"{}\": velocity ({}, {}, {}) is not finite; it stays as it was",
                     Object().Name(), velocity.x, velocity.y, velocity.z);
        return;
    }
    // Stored even when the body is kinematic or absent, where nothing is written to Bullet below.
    _velocity = velocity;
    if (btRigidBody* body = NativeOf(_proxy); body && !_kinematic) {
        body->setLinearVelocity(ToBullet(velocity));
        // Bullet does not move a sleeping body, so without this the new velocity would have no
        // effect until something else woke it.
        body->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    const btRigidBody* body = NativeOf(_proxy);
    return body ? ToGlm(body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (!IsFinite(velocity)) {
        Log::Warning("Rigidbody on \"{}\": angular velocity ({}, {}, {}) is not finite; it stays as it was",
                     Object().Name(), velocity.x, velocity.y, velocity.z);
        return;
    }
    _angularVelocity = velocity;
    if (btRigidBody* body = NativeOf(_proxy); body && !_kinematic) {
        body->setAngularVelocity(ToBullet(velocity));
        body->activate(true);
    }
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = NativeOf(_proxy);
    // False without a Bullet body, so false does not prove that the body is being simulated.
    return body && !body->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = NativeOf(_proxy))
        body->activate(true);
}

void Rigidbody::Changed() {
    if (IsActiveAndEnabled() && _world)
        _world->Retune(*this);
}

void Rigidbody::OnEnable() {
    if (!_world)
        _world = &PhysicsWorld::Of(Object().GetScene());
    _world->Refresh(Object());
}

void Rigidbody::OnDisable() {
    // The refresh has to come before the pointer is cleared, as it is the way to the world being
    // left.
    if (_world)
        _world->Refresh(Object());
    // Enabled again, it joins the world of the scene it is in then (a pooled object outlives the
    // level whose world it left).
    _world = nullptr;
}

} // namespace Engine
