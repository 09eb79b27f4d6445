#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The bones every humanoid has, in skeleton order (parents before children).
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count
};

/// The bone's name as content and animation clips spell it ("Hips", "LeftUpperArm", ...).
std::string_view HumanBoneName(HumanBone bone);

/// One bone of a skeleton in its rest pose, relative to its parent.
struct SkeletonBone {
    std::string name;
    int parent = -1; ///< Index of the parent bone, -1 for a child of the model's root.
    glm::vec3 localPosition{0};
    glm::quat localRotation{1, 0, 0, 0};
};

/// A model's bones in rest pose; parents always come before their children.
/// A humanoid skeleton starts with the HumanBone bones in their order; a mount's bones follow.
struct Skeleton {
    static constexpr int kMaxBones = 32; ///< What the skinning shader holds.

    std::vector<SkeletonBone> bones;

    /// Index of the bone called `name`, or -1.
    int Find(std::string_view name) const;
    /// Each bone's rest transform relative to the model's root.
    std::vector<glm::mat4> RestModelMatrices() const;
    /// Model-space matrices from per-bone local transforms given as (position, rotation).
    void ModelMatrices(const std::vector<glm::vec3>& positions, const std::vector<glm::quat>& rotations,
                       std::vector<glm::mat4>& out) const;
};

} // namespace Engine
