#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {

/// One vertex of the interface pass. Positions are window pixels, origin bottom-left.
struct UiVertex {
    enum Kind : std::uint8_t { Sprite = 0, Text = 1 };

    glm::vec2 position{0};
    glm::vec2 uv{0};            ///< Sprite atlas uv for Sprite, font atlas uv for Text (v down).
    glm::u8vec4 color{255};     ///< Straight (not premultiplied) rgba.
    glm::u8vec4 outline{0};     ///< Text outline colour; alpha 0 for none.
    std::uint8_t kind = Sprite; ///< Which atlas the uv reads.
    std::uint8_t grayscale = 0; ///< 1: drawn in shades of grey.
    std::uint8_t padding[2]{};
};

/// The interface's triangles of one frame, in drawing order (later over earlier). Reused from
/// frame to frame: Clear keeps the memory.
class UiDrawList {
public:
    /// The look shared by the vertices added until the next call.
    struct Style {
        glm::vec4 color{1};
        glm::vec4 outline{0};
        UiVertex::Kind kind = UiVertex::Sprite;
        bool grayscale = false;
    };

    void SetTransform(const glm::mat4& localToPixels) { _transform = localToPixels; }
    void SetStyle(const Style& style);
    /// An axis-aligned quad of the local space with its uv rectangle (uv of low and high corner).
    void AddQuad(glm::vec2 low, glm::vec2 high, glm::vec2 uvLow, glm::vec2 uvHigh);
    /// A convex polygon of local points with their uvs, as a fan from the first point.
    void AddPolygon(const glm::vec2* points, const glm::vec2* uvs, int count);

    void Clear();
    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    /// Area in pixels of every triangle added (tests of geometry).
    double Area() const;

private:
    std::uint32_t AddVertex(glm::vec2 local, glm::vec2 uv);

    glm::mat4 _transform{1};
    UiVertex _template;
    std::vector<UiVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace Engine
