#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {

/// The cells of the effects atlas, a texture the renderer makes at start-up.
enum class SpriteShape : std::uint8_t {
    Solid,      ///< Plain white, for bars and lines.
    SoftCircle, ///< Radial fade: glows, dust, blob shadows.
    Circle,     ///< Disc with a crisp edge: dots, confetti.
    Star,       ///< Five-pointed star: hits and celebrations.
    Spark,      ///< Thin streak with soft ends.
    Ring,       ///< Hollow circle: shock waves, markers.
    Smoke,      ///< Lumpy soft puff.
    Note,       ///< A music note (the bard).
    Count
};

/// One vertex of the effects pass. Colours are premultiplied by alpha; alpha 0 with colour adds
/// light (additive), so alpha-blended and additive quads share one draw.
struct EffectVertex {
    glm::vec3 position{0};
    glm::vec2 uv{0};
    glm::u8vec4 color{255};
};

/// The camera-facing quads of one frame (particles, trails, lines, bars, shadows), four vertices
/// a quad. Reserve once; Clear keeps the memory.
class EffectBatch {
public:
    /// A quad in the plane spanned by `right` and `up` (half extents included), centred on `centre`.
    void AddQuad(const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up, glm::vec4 color,
                 SpriteShape shape, bool additive = false);
    /// A quad from four corners (counter-clockwise), u across a-b, v across a-d.
    void AddCorners(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    glm::vec4 colorAB, glm::vec4 colorCD, SpriteShape shape, bool additive = false);
    /// A ribbon through `count` points facing `eye`; width and colour per point from the callbacks.
    template <class Width, class Color>
    void AddRibbon(const glm::vec3* points, int count, const glm::vec3& eye, Width width, Color color,
                   SpriteShape shape = SpriteShape::Solid);

    /// Replaces the uvs of the quad starting at vertex `first` (text glyphs use their own atlas).
    void SetUv(std::size_t first, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);

    void Clear() { _vertices.clear(); }
    void Reserve(std::size_t quads) { _vertices.reserve(quads * 4); }
    const std::vector<EffectVertex>& Vertices() const { return _vertices; }
    std::size_t QuadCount() const { return _vertices.size() / 4; }

    /// Atlas uv rectangle (min, max) of a shape.
    static glm::vec4 AtlasRect(SpriteShape shape);
    static constexpr int kAtlasColumns = 4;
    static constexpr int kAtlasRows = 2;

private:
    void RibbonSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& sideA, const glm::vec3& sideB,
                       glm::vec4 colorA, glm::vec4 colorB, SpriteShape shape);
    static glm::vec3 Side(const glm::vec3& tangent, const glm::vec3& toEye);

    std::vector<EffectVertex> _vertices;
};

template <class Width, class Color>
void EffectBatch::AddRibbon(const glm::vec3* points, int count, const glm::vec3& eye, Width width,
                            Color color, SpriteShape shape) {
    if (count < 2) {
        return;
    }
    auto sideAt = [&](int i) {
        const glm::vec3 tangent = points[i < count - 1 ? i + 1 : i] - points[i > 0 ? i - 1 : i];
        return Side(tangent, eye - points[i]) * (width(i) * 0.5f);
    };
    glm::vec3 previousSide = sideAt(0);
    for (int i = 1; i < count; ++i) {
        const glm::vec3 side = sideAt(i);
        RibbonSegment(points[i - 1], points[i], previousSide, side, color(i - 1), color(i), shape);
        previousSide = side;
    }
}

} // namespace Engine
