#pragma once

#include "engine/render/Image.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine {

/// One vector shape of a sprite, in the sprite's pixels with y down (as in a drawing program).
struct UiShape {
    enum class Kind { Circle, Box, Polygon, Line };

    Kind kind = Kind::Circle;
    std::vector<glm::vec2> points; ///< Circle: centre; Box: two corners; Polygon: corners; Line: a polyline.
    float radius = 0;         ///< Circle radius, Box corner radius, Line half width. Pixels. [Limit: >= 0]
    float stroke = 0;         ///< When > 0, only a band of this width along the edge. Pixels.
    glm::vec4 color{1};       ///< Fill colour (top colour of a gradient), rgba in [0, 1].
    glm::vec4 bottomColor{1}; ///< Bottom colour of a vertical gradient across the shape.
    bool gradient = false;    ///< Whether bottomColor is used.
    bool erase = false;       ///< Cuts the shape out of what is below instead of painting.

    /// Signed distance in pixels from `p` to the shape's edge, negative inside.
    float Distance(glm::vec2 p) const;
    /// Vertical extent (top, bottom) for the gradient.
    glm::vec2 VerticalExtent() const;
};

/// A sprite drawn from vector shapes at start-up; `border` makes it a nine-slice sprite.
struct UiSpriteDef {
    std::string name;
    glm::ivec2 size{64};         ///< Pixels. [Limit: 1..512]
    glm::vec4 border{0};         ///< Nine-slice borders left, bottom, right, top in pixels; 0 for none.
    std::vector<UiShape> shapes; ///< Painted in order.
};

/// Paints `def` into `image` at (x, y) (top-left of the cell, rows from the top).
void RasterizeSprite(const UiSpriteDef& def, Image& image, int x, int y);

} // namespace Engine
