#pragma once

#include "engine/physics/PhysicsTypes.h"

namespace Engine {

/// Implemented by a behaviour (next to Behaviour in its bases) that wants to hear from physics.
/// Called on the main thread after each fixed step, before the frame's update, for every live
/// behaviour of the objects involved. A trigger's own object and the object entering it are both told.
class PhysicsCallbacks {
public:
    virtual ~PhysicsCallbacks() = default;
    /// A collider of this object began touching `collision.other`.
    virtual void OnCollisionBegin(const Collision& /*collision*/) {}
    /// `other` entered `trigger`; one of the two belongs to this object. Reported once per pair.
    virtual void OnTriggerEnter(Collider& /*trigger*/, Collider& /*other*/) {}
    /// `other` left `trigger` (or stopped taking part); reported once per earlier enter.
    virtual void OnTriggerExit(Collider& /*trigger*/, Collider& /*other*/) {}
};

} // namespace Engine
