/*
 * Stores a joint's settings and has the physics world rebuild the joint when they change. Setters
 * that refuse bad input warn and keep the old values; accepted values go through Changed, which
 * does nothing until OnEnable has found the scene's world. OnDisable makes the world drop the
 * joint, which has to happen before the joint is destroyed, because the world's list keeps a plain
 * pointer to it.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Engine {
namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Angle(float degrees, float min) {
    return std::isfinite(degrees) && degrees >= min && degrees <= 180;
}

} // namespace

Joint::~Joint() = default;

void Joint::SetKind(Kind kind) {
    _kind = kind;
    Changed();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    // Null is allowed: ConnectJoints then ties the body to the world instead of to another body.
    _connected = body;
    Changed();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    if (!Finite(anchor)) {
        Log::Warning("Joint on \"{}\": the anchor is not finite; it stays as it was", Object().Name());
        return;
    }
    _anchor = anchor;
    Changed();
}

void Joint::SetAxis(const glm::vec3& axis) {
    // The squared length is compared, so axes shorter than about 1e-6 are refused; FrameIn later
    // normalizes the axis and needs a direction.
    if (!Finite(axis) || glm::dot(axis, axis) < 1e-12f) {
        Log::Warning("Joint on \"{}\": the axis is zero or not finite; it stays as it was", Object().Name());
        return;
    }
    _axis = axis;
    Changed();
}

void Joint::SetConeLimits(float swing1, float swing2, float twist) {
    if (!Angle(swing1, 0) || !Angle(swing2, 0) || !Angle(twist, 0)) {
        Log::Warning("Joint on \"{}\": cone limits must be from 0 to 180 degrees", Object().Name());
        return;
    }
    _swing1 = swing1;
    _swing2 = swing2;
    _twist = twist;
    Changed();
}

void Joint::SetHingeLimits(float low, float high) {
    // Equal limits pass. (30, -30) is refused by the last test and (-200, 0) by the first.
    if (!Angle(low, -180) || !Angle(high, -180) || low > high) {
        Log::Warning("Joint on \"{}\": hinge limits must satisfy -180 <= low <= high <= 180",
                     Object().Name());
        return;
    }
    _low = low;
    _high = high;
    Changed();
}

void Joint::Changed() {
    if (IsActiveAndEnabled() && _world)
        _world->RefreshJoint(*this, true);
}

void Joint::OnEnable() {
    if (!_world)
        _world = &PhysicsWorld::Of(Object().GetScene());
    _world->RefreshJoint(*this, true);
}

void Joint::OnDisable() {
    if (_world)
        _world->RefreshJoint(*this, false);
    // Enabled again, it joins the world of the scene it is in then (a pooled object outlives the
    // level whose world it left).
    _world = nullptr;
}

} // namespace Engine
