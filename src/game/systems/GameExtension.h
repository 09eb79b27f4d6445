#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// Aiming helpers shared by the slingshot and the soldiers' ranged attack.
namespace Client::Systems::GameExtension {

/// The launch velocity of a throw from `startPosition` that rises `h` metres above the start and
/// comes down through `targetPosition` under the vertical gravity `gravityY`. A target above the
/// apex raises the apex to the target's height, so the arc always passes through the target.
/// [Limit: gravityY < 0, h >= 0]
glm::vec3 GetVelocityForThrow(const glm::vec3& startPosition, const glm::vec3& targetPosition, float gravityY,
                              float h);

/// The forward axis of `forward` turned by `eulerOffset.x` degrees of pitch and `eulerOffset.y`
/// degrees of yaw in that rotation's own frame.
glm::vec3 GetRandomDirectionOfForward(const glm::quat& forward, const glm::vec2& eulerOffset);

/// The rotation that looks along `dir` with world up; `previous` when `dir` is zero, vertical or
/// not finite, along which no such rotation exists.
glm::quat LookRotation(const glm::vec3& dir, const glm::quat& previous);

/// The rotation that looks along `dir` with its tilt removed (world up); identity along a
/// vertical or zero direction.
glm::quat GetRotationIgnoreY(const glm::vec3& dir);

} // namespace Client::Systems::GameExtension
