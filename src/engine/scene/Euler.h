#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

/// Euler angles in degrees: x pitch (positive looks down), y yaw (positive turns right), z roll,
/// applied roll first, then pitch, then yaw.
glm::quat FromEuler(const glm::vec3& degrees);
/// The Euler angles of a rotation, each in [0, 360).
glm::vec3 ToEuler(const glm::quat& rotation);
/// Normalised linear interpolation along the shorter way; `t` is clamped to [0, 1].
glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float t);

} // namespace Engine
