/*
 * Appends quads to one vertex list, with premultiplied colours and atlas uvs worked out on the way
 * in. Four vertices in a row make a quad, which QuadCount and SetUv depend on. AddRibbon in the
 * header calls Side for each point and RibbonSegment for each pair of neighbours.
 */
#include "engine/render/EffectBatch.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine {

namespace {

// Orange (1, 0.5, 0) at alpha 0.5 becomes 128, 64, 0 with alpha 128, or with alpha 0 when
// additive, so that nothing behind it is dimmed.
glm::u8vec4 Premultiplied(glm::vec4 color, bool additive) {
    const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f);
    const glm::vec4 p{glm::vec3(c) * c.a, additive ? 0.0f : c.a};
    return glm::u8vec4(p * 255.0f + 0.5f);
}

} // namespace

glm::vec4 EffectBatch::AtlasRect(SpriteShape shape) {
    const int cell = static_cast<int>(shape);
    const float w = 1.0f / kAtlasColumns;
    const float h = 1.0f / kAtlasRows;
    // Cells run row by row: Ring is 5, so column 1 and row 1, starting at (0.25, 0.5).
    const float x = static_cast<float>(cell % kAtlasColumns) * w;
    const float y = static_cast<float>(cell / kAtlasColumns) * h;
    // Half a texel of a 64-pixel cell in from each edge keeps neighbours from bleeding in.
    const float inset = 0.5f / (64.0f * kAtlasColumns);
    return {x + inset, y + inset, x + w - inset, y + h - inset};
}

void EffectBatch::AddQuad(const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up,
                          glm::vec4 color, SpriteShape shape, bool additive) {
    AddCorners(centre - right - up, centre + right - up, centre + right + up, centre - right + up, color,
               color, shape, additive);
}

void EffectBatch::AddCorners(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                             glm::vec4 colorAB, glm::vec4 colorCD, SpriteShape shape, bool additive) {
    const glm::vec4 r = AtlasRect(shape);
    const glm::u8vec4 ab = Premultiplied(colorAB, additive);
    const glm::u8vec4 cd = Premultiplied(colorCD, additive);
    _vertices.push_back({a, {r.x, r.y}, ab});
    _vertices.push_back({b, {r.z, r.y}, ab});
    _vertices.push_back({c, {r.z, r.w}, cd});
    _vertices.push_back({d, {r.x, r.w}, cd});
}

// All four vertices from `first` on must already be in the batch.
void EffectBatch::SetUv(std::size_t first, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    _vertices[first].uv = a;
    _vertices[first + 1].uv = b;
    _vertices[first + 2].uv = c;
    _vertices[first + 3].uv = d;
}

glm::vec3 EffectBatch::Side(const glm::vec3& tangent, const glm::vec3& toEye) {
    // The cross product is at right angles to path and view, which turns the ribbon to the eye. It
    // vanishes when points coincide or the path runs straight at the eye; the x axis then avoids a
    // division by zero.
    const glm::vec3 side = glm::cross(tangent, toEye);
    const float length = glm::length(side);
    return length > 1e-6f ? side / length : glm::vec3(1, 0, 0);
}

void EffectBatch::RibbonSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& sideA,
                                const glm::vec3& sideB, glm::vec4 colorA, glm::vec4 colorB,
                                SpriteShape shape) {
    // u runs across the ribbon, so a soft shape gives soft edges along its length.
    const glm::vec4 r = AtlasRect(shape);
    // v stays at the middle of the cell, so the shape's cross-section is drawn out along the whole
    // ribbon.
    const float v = (r.y + r.w) * 0.5f;
    const glm::u8vec4 ca = Premultiplied(colorA, false);
    const glm::u8vec4 cb = Premultiplied(colorB, false);
    _vertices.push_back({a - sideA, {r.x, v}, ca});
    _vertices.push_back({a + sideA, {r.z, v}, ca});
    _vertices.push_back({b + sideB, {r.z, v}, cb});
    _vertices.push_back({b - sideB, {r.x, v}, cb});
}

} // namespace Engine
