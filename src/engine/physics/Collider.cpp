#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Engine {
namespace {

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
    if (_isTrigger == trigger)
        return;
    _isTrigger = trigger;
    Changed();
}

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
}

void Collider::OnLayerChanged() {
    Changed();
}

} // namespace Engine
