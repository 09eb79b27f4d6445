#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

/// Per bone of a controller: how far the bone is turned and moved from its rest pose.
/// The identity (no turn, no move) is the rest pose itself.
struct AnimationPose {
    std::vector<glm::quat> rotations;
    std::vector<glm::vec3> positions;

    std::size_t Size() const { return rotations.size(); }
    /// `count` bones, all at rest.
    void Reset(std::size_t count);
    /// Puts the listed bones at rest.
    void Reset(const std::vector<int>& bones);
    /// Moves the listed bones from where they are towards `other` by `weight` (0 keeps, 1 takes it).
    void BlendTowards(const AnimationPose& other, const std::vector<int>& bones, float weight);
};

} // namespace Engine
