#pragma once

#include "engine/render/Font.h"
#include "engine/render/RenderBehaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Engine {

/// Outlined text, either in the world facing the camera (size in metres, at the object) or on
/// the screen (size in pixels, at `screenPosition` given as fractions of the viewport).
class TextLabel : public RenderBehaviour {
public:
    std::string text;
    float size = 0.5f; ///< Line height: metres in the world, pixels on screen. [Limit: > 0]
    glm::vec4 color{1};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool onScreen = false;          ///< Drawn by the interface camera instead of in the world.
    glm::vec2 screenPosition{0.5f}; ///< Anchor on screen as fractions of the viewport, (0, 0) bottom-left.

    void Gather(RenderGather& gather) override;
};

} // namespace Engine
