#pragma once

#include "engine/core/Result.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace Engine {

struct Image;
class UiDrawList;
class UiSpriteAtlas;

/// Draws the interface's triangles over the frame already in the back buffer.
class UiRenderer {
public:
    virtual ~UiRenderer() = default;
    /// Draws `list` (window pixels) with the sprites of `atlas` over a window of `viewport` pixels.
    virtual void Draw(const UiDrawList& list, const UiSpriteAtlas& atlas, glm::vec2 viewport) = 0;
};

/// The OpenGL (3.3 core or ES 3) interface renderer; needs a current context. `fontAtlas` is the
/// signed-distance atlas of the labels' font.
Result<std::unique_ptr<UiRenderer>> CreateGlUiRenderer(const Image& fontAtlas);

} // namespace Engine
