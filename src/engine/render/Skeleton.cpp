/*
 * Turns per-bone local transforms into model-space matrices and resolves bone names.
 * RestModelMatrices feeds the stored rest pose through the same ModelMatrices that takes other
 * poses, so both follow one parent chain.
 */
#include "engine/render/Skeleton.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

std::string_view HumanBoneName(HumanBone bone) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(HumanBone::Count)> kNames = {
        "Hips",     "Spine",         "Chest",         "Head",      "LeftUpperArm", "LeftLowerArm",
        "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg", "LeftLowerLeg",
        "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};
    const auto index = static_cast<std::size_t>(bone);
    // Count or a value outside the enum gives an empty view instead of reading past the table.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

int Skeleton::Find(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<glm::mat4> Skeleton::RestModelMatrices() const {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    for (const SkeletonBone& bone : bones) {
        positions.push_back(bone.localPosition);
        rotations.push_back(bone.localRotation);
    }
    std::vector<glm::mat4> out;
    ModelMatrices(positions, rotations, out);
    return out;
}

void Skeleton::ModelMatrices(const std::vector<glm::vec3>& positions, const std::vector<glm::quat>& rotations,
                             std::vector<glm::mat4>& out) const {
    // Both input lists need at least one entry per bone; they are indexed without a check.
    out.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const glm::mat4 local = glm::translate(glm::mat4(1), positions[i]) * glm::mat4_cast(rotations[i]);
        const int parent = bones[i].parent;
        // Works in one pass because a parent's matrix is already finished when its child is
        // reached. A bone stored before its parent would be multiplied by a stale matrix.
        out[i] = parent >= 0 ? out[static_cast<std::size_t>(parent)] * local : local;
    }
}

} // namespace Engine
