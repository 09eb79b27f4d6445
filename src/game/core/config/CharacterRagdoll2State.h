#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Client {

/// A stored rag-doll pose, one entry per bone.
struct CharacterRagdoll2State {
    std::vector<glm::quat> rotations; ///< Local rotation of each bone.
    std::vector<glm::vec3> positions; ///< Local position of each bone, in metres.
    std::string ragdollName;          ///< The rag-doll the pose was taken from.
};

} // namespace Client
