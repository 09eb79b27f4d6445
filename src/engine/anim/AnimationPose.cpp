/*
 * Resets and blends poses held as two parallel arrays indexed by bone. The methods that take a
 * bone list leave other bones untouched and need Reset(count) to have sized the arrays beyond each
 * index.
 */
#include "engine/anim/AnimationPose.h"

#include "engine/scene/Euler.h"

#include <glm/common.hpp>

namespace Engine {

void AnimationPose::Reset(std::size_t count) {
    rotations.assign(count, glm::quat(1, 0, 0, 0));
    positions.assign(count, glm::vec3(0));
}

void AnimationPose::Reset(const std::vector<int>& bones) {
    for (int bone : bones) {
        rotations[static_cast<std::size_t>(bone)] = glm::quat(1, 0, 0, 0);
        positions[static_cast<std::size_t>(bone)] = glm::vec3(0);
    }
}

void AnimationPose::BlendTowards(const AnimationPose& other, const std::vector<int>& bones, float weight) {
    if (weight <= 0) {
        return;
    }
    for (int bone : bones) {
        const auto i = static_cast<std::size_t>(bone);
        // From weight 1 on the value is copied, so it equals `other` exactly; a weight of 0.25
        // takes a position from 0 towards 0.4 to 0.1.
        rotations[i] = weight >= 1 ? other.rotations[i] : Nlerp(rotations[i], other.rotations[i], weight);
        positions[i] = weight >= 1 ? other.positions[i] : glm::mix(positions[i], other.positions[i], weight);
    }
}

} // namespace Engine
