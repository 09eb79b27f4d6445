#include "engine/scene/Euler.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0)
        wrapped += 360.f;
    return wrapped >= 360.f ? 0.f : wrapped;
}

} // namespace

glm::quat FromEuler(const glm::vec3& degrees) {
    // Yaw * pitch * roll about the axes Y, X and Z, multiplied out: animation samples this per bone.
    const glm::vec3 half = glm::radians(degrees) * 0.5f;
    const float cx = std::cos(half.x), sx = std::sin(half.x);
    const float cy = std::cos(half.y), sy = std::sin(half.y);
    const float cz = std::cos(half.z), sz = std::sin(half.z);
    return glm::quat(cy * cx * cz + sy * sx * sz, cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                     cy * cx * sz - sy * sx * cz);
}

glm::vec3 ToEuler(const glm::quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m = Ry * Rx * Rz: column 2 is the forward axis, row 1 carries pitch and roll.
    const float pitch = std::asin(std::clamp(-m[2][1], -1.f, 1.f));
    float yaw, roll;
    if (std::abs(m[2][1]) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else { // looking straight up or down: fold roll into yaw
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const glm::quat target = glm::dot(from, to) < 0 ? -to : to;
    return glm::normalize(from * (1 - t) + target * t);
}

} // namespace Engine
