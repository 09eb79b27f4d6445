/*
 * Collects the interface's triangles as vertices and indices. Each shape takes the transform and
 * style set at the moment it is added, so both must be set before it, and later changes leave it
 * alone. Clear drops the shapes but keeps both settings.
 */
#include "engine/ui/UiDrawList.h"

#include <cmath>
#include <glm/common.hpp>

namespace Engine {
namespace {

glm::u8vec4 ToBytes(glm::vec4 c) {
    // Material brightness can push a channel above 1; clamping first keeps it within a byte. 0.5
    // becomes 128.
    return glm::u8vec4(glm::round(glm::clamp(c, glm::vec4(0), glm::vec4(1)) * 255.0f));
}

} // namespace

void UiDrawList::SetStyle(const Style& style) {
    _template.color = ToBytes(style.color);
    _template.outline = ToBytes(style.outline);
    _template.kind = style.kind;
    _template.grayscale = style.grayscale ? 1 : 0;
}

std::uint32_t UiDrawList::AddVertex(glm::vec2 local, glm::vec2 uv) {
    UiVertex vertex = _template;
    vertex.position = glm::vec2(_transform * glm::vec4(local, 0, 1));
    vertex.uv = uv;
    _vertices.push_back(vertex);
    return static_cast<std::uint32_t>(_vertices.size() - 1);
}

void UiDrawList::AddQuad(glm::vec2 low, glm::vec2 high, glm::vec2 uvLow, glm::vec2 uvHigh) {
    // Empty and inverted quads add nothing, so swapping the corners cannot mirror a sprite.
    if (high.x <= low.x || high.y <= low.y)
        return;
    const glm::vec2 points[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    const glm::vec2 uvs[4] = {uvLow, {uvHigh.x, uvLow.y}, uvHigh, {uvLow.x, uvHigh.y}};
    AddPolygon(points, uvs, 4);
}

void UiDrawList::AddPolygon(const glm::vec2* points, const glm::vec2* uvs, int count) {
    if (count < 3)
        return;
    const std::uint32_t first = AddVertex(points[0], uvs[0]);
    for (int i = 1; i < count; ++i)
        AddVertex(points[i], uvs[i]);
    // `count` points give count - 2 triangles: four points give 0,1,2 and 0,2,3, offset by
    // `first`.
    for (int i = 1; i + 1 < count; ++i) {
        _indices.push_back(first);
        _indices.push_back(first + static_cast<std::uint32_t>(i));
        _indices.push_back(first + static_cast<std::uint32_t>(i + 1));
    }
}

void UiDrawList::Clear() {
    _vertices.clear();
    _indices.clear();
}

double UiDrawList::Area() const {
    double area = 0;
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
        const glm::dvec2 a = _vertices[_indices[i]].position;
        const glm::dvec2 b = _vertices[_indices[i + 1]].position;
        const glm::dvec2 c = _vertices[_indices[i + 2]].position;
        // Half the cross product; the absolute value makes both windings count as positive, and
        // overlapping triangles are counted twice.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return area;
}

} // namespace Engine
