#pragma once

#include <glm/vec3.hpp>

namespace Client {

/// Per character kind: where the unit sits in the slingshot.
struct CharacterConfig {
    bool useOverrideSlingshotRabberOffset = false; ///< The unit sits in the slingshot at its own offset.
    glm::vec3 slingshotRabberOffset{0.0f};         ///< That offset from the rubber point, in metres.
};

} // namespace Client
