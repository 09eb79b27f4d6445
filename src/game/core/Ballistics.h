#pragma once

#include <glm/vec3.hpp>

namespace Client {

/// Where a throw from `origin` at `velocity` is after `t` seconds under `gravity`, without drag:
/// the path the slingshot's preview draws and its projectiles fly.
inline glm::vec3 BallisticPoint(const glm::vec3& gravity, const glm::vec3& origin, const glm::vec3& velocity,
                                float t) {
    return origin + velocity * t + gravity * t * t / 2.f;
}

} // namespace Client
