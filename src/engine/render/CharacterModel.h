#pragma once

#include "engine/render/CharacterVariant.h"
#include "engine/render/MeshData.h"
#include "engine/render/Skeleton.h"

#include <glm/mat4x4.hpp>
#include <vector>

namespace Engine {

/// A character variant made into geometry: one skinned mesh (every vertex carried by one bone)
/// and its skeleton in rest pose.
struct CharacterModel {
    /// How finely the parts are cut: Far is for characters a few dozen pixels tall.
    enum class Detail { Near, Far };

    MeshData mesh;
    Skeleton skeleton;
    std::vector<glm::mat4> inverseRest; ///< Per bone: model space to the bone's rest frame.

    /// Builds the variant's low-poly model; both details share the skeleton and bone order.
    static CharacterModel Build(const CharacterVariant& variant, Detail detail = Detail::Near);
    /// The humanoid skeleton of a standing character `scale` times the base size (1.7 m tall).
    static Skeleton HumanoidSkeleton(float scale);
};

} // namespace Engine
