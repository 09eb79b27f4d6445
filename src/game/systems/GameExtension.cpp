/*
 * Computes throw velocities and look rotations without keeping any state; GetRotationIgnoreY
 * relies on LookRotation for its degenerate directions.
 */
#include "game/systems/GameExtension.h"

#include "engine/scene/Euler.h"

#include <algorithm>
#include <cmath>

namespace Client::Systems::GameExtension {

glm::vec3 GetVelocityForThrow(const glm::vec3& startPosition, const glm::vec3& targetPosition, float gravityY,
                              float h) {
    const float g = gravityY;
    const float rise = targetPosition.y - startPosition.y;
    h = std::max({h, rise, 0.f});
    const glm::vec3 d{targetPosition.x - startPosition.x, 0, targetPosition.z - startPosition.z};
    // Time up plus time down sets the horizontal speed. With gravity -10, h 5 and a level target
    // 20 metres away, vUp is 10, each half takes 1 second and the horizontal speed is 10.
    const float vUp = std::sqrt(-2 * g * h);
    const float tUp = std::sqrt(-2 * h / g);
    const float tDown = std::sqrt(std::abs(2 * (rise - h) / g));
    return glm::vec3(0, vUp, 0) + d / (tUp + tDown);
}

glm::vec3 GetRandomDirectionOfForward(const glm::quat& forward, const glm::vec2& eulerOffset) {
    return forward * Engine::FromEuler({eulerOffset.x, eulerOffset.y, 0}) * glm::vec3(0, 0, 1);
}

glm::quat LookRotation(const glm::vec3& dir, const glm::quat& previous) {
    const glm::vec3 up{0, 1, 0};
    const float length = glm::length(dir);
    if (!std::isfinite(length) || length < 1e-6f)
        return previous;
    const glm::vec3 forward = dir / length;
    // A nearly vertical direction is parallel to up and leaves the sideways axis undefined.
    if (glm::length(glm::cross(up, forward)) < 1e-4f)
        return previous;
    return glm::quatLookAtLH(forward, up);
}

glm::quat GetRotationIgnoreY(const glm::vec3& dir) {
    return LookRotation({dir.x, 0, dir.z}, glm::quat(1, 0, 0, 0));
}

} // namespace Client::Systems::GameExtension
