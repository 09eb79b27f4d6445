#pragma once

// Private to engine/physics: Bullet shapes made from colliders.

#include "engine/physics/BulletWorld.h"

namespace Engine {

/// The absolute world scale of an object (product of local scales up its parents).
glm::vec3 WorldScale(const SceneObject& object);

/// Adds the Bullet shape of `collider` scaled by `scale` to `proxy` (owned there) and returns it,
/// or nullptr (with a warning) when the collider cannot be built.
btCollisionShape* BuildShape(const Collider& collider, const glm::vec3& scale, PhysicsProxy& proxy);

} // namespace Engine
