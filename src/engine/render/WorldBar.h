#pragma once

#include "engine/render/RenderBehaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine {

/// A bar in the world that always faces the camera (health bars over heads), filled from the left.
class WorldBar : public RenderBehaviour {
public:
    float fillAmount = 1;                          ///< Filled fraction. [Limit: 0..1]
    glm::vec2 size{0.8f, 0.12f};                   ///< Width and height, metres. [Limit: > 0]
    glm::vec4 fillColor{0.35f, 0.85f, 0.3f, 1};    ///< Colour of the filled part.
    glm::vec4 backColor{0.12f, 0.1f, 0.1f, 0.75f}; ///< Colour behind it, with a thin border.

    void Gather(RenderGather& gather) override;
};

} // namespace Engine
