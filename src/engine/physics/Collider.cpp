/*
 * Keeps a collider's shape settings and tells its PhysicsWorld when they change. Setters that take
 * numbers leave the old values in place on bad input; an accepted change ends in Changed, which
 * has the world rebuild the whole object's physics. OnEnable picks the world, OnDisable drops it.
 * ClosestPoint works from the stored settings and the object's transform alone, without asking
 * Bullet.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine {
namespace {

// Zero passes, so a flat box or a point-sized sphere is accepted here; NaN and infinity are not.
bool Valid(float v) {
    return std::isfinite(v) && v >= 0;
}

bool Refuse(const Collider& collider, const char* what) {
    Log::Warning("Collider on \"{}\": {} is not finite or is negative; it stays as it was",
                 collider.Object().Name(), what);
    return false;
}

} // namespace

Collider::~Collider() = default;

int Collider::Layer() const {
    return Object().Layer();
}

void Collider::SetBox(const glm::vec3& size) {
    if (!Valid(size.x) || !Valid(size.y) || !Valid(size.z)) {
        Refuse(*this, "the box size");
        return;
    }
    _shape = Shape::Box;
    _size = size;
    Changed();
}

void Collider::SetSphere(float radius) {
    if (!Valid(radius)) {
        Refuse(*this, "the sphere radius");
        return;
    }
    _shape = Shape::Sphere;
    _radius = radius;
    Changed();
}

void Collider::SetCapsule(float radius, float height, int axis) {
    if (!Valid(radius) || !Valid(height) || axis < 0 || axis > 2) {
        Refuse(*this, "the capsule radius, height or axis");
        return;
    }
    _shape = Shape::Capsule;
    _radius = radius;
    _height = height;
    _axis = axis;
    Changed();
}

void Collider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    _shape = Shape::Mesh;
    _mesh = std::move(mesh);
    Changed();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Refuse(*this, "the centre");
        return;
    }
    _center = center;
    Changed();
}

void Collider::SetTrigger(bool trigger) {
    // Setting the same value again must not cost a rebuild of the object.
    if (_isTrigger == trigger)
        return;
    _isTrigger = trigger;
    Changed();
}

void Collider::SetFriction(float friction) {
    if (!std::isfinite(friction) || friction < 0 || friction > 10) {
        Log::Warning("Collider on \"{}\": friction {} is outside 0 to 10", Object().Name(), friction);
        return;
    }
    _friction = friction;
    Changed();
}

// While the collider is disabled a change is only stored; the Refresh in OnEnable builds from the
// stored values later.
void Collider::Changed() {
    if (IsActiveAndEnabled() && _world)
        _world->Refresh(Object());
}

void Collider::OnEnable() {
    if (!_world)
        _world = &PhysicsWorld::Of(Object().GetScene());
    _world->Refresh(Object());
}

void Collider::OnDisable() {
    if (_world)
        _world->Refresh(Object());
    // Enabled again, it joins the world of the scene it is in then (a pooled object outlives the
    // level whose world it left).
    _world = nullptr;
}

void Collider::OnLayerChanged() {
    if (IsActiveAndEnabled() && _world)
        _world->Relayer(Object());
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    const SceneObject& object = Object();
    // From here on the shape is centred on the origin; the centre is added back before returning
    // to world space.
    const glm::vec3 local = object.InverseTransformPoint(point) - _center;
    glm::vec3 nearest = local;
    switch (_shape) {
    case Shape::Box:
        nearest = glm::clamp(local, -_size * 0.5f, _size * 0.5f);
        break;
    case Shape::Sphere:
        // The strict comparison also keeps normalize away from a zero vector: a point at the
        // centre of a zero-radius sphere has length 0, which is not greater than 0.
        if (glm::length(local) > _radius)
            nearest = glm::normalize(local) * _radius;
        break;
    case Shape::Capsule: {
        glm::vec3 axis(0);
        axis[_axis] = 1;
        // Half the length of the segment between the cap centres: height 2 and radius 0.5 give
        // 0.5. A height below twice the radius gives 0, and the capsule acts as a sphere.
        const float half = std::max(0.0f, _height * 0.5f - _radius);
        const glm::vec3 spine = axis * glm::clamp(glm::dot(local, axis), -half, half);
        if (glm::length(local - spine) > _radius)
            nearest = spine + glm::normalize(local - spine) * _radius;
        break;
    }
    case Shape::Mesh:
        return object.Position();
    }
    return object.TransformPoint(nearest + _center);
}

} // namespace Engine
