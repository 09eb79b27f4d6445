/*
 * Adapts the render font to interface drawing by laying text out into a scratch buffer and copying
 * its quads to the draw list. The buffer is reused, so it is cleared first and calls on one object
 * must not overlap.
 */
#include "engine/ui/UiRenderFont.h"

#include "engine/render/Font.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

float UiRenderFont::Measure(std::string_view text, float size) const {
    return _font.Measure(text, size);
}

void UiRenderFont::AddLine(UiDrawList& list, std::string_view text, glm::vec2 middleLeft, float size) const {
    _scratch.Clear();
    _font.Layout(_scratch, text, glm::vec3(middleLeft, 0), size, TextAnchor::MiddleLeft, glm::vec4(1));
    const std::vector<EffectVertex>& vertices = _scratch.Vertices();
    // Four vertices make one glyph quad. Only position and uv are copied; the white passed to
    // Layout is dropped.
    for (std::size_t quad = 0; quad + 3 < vertices.size(); quad += 4) {
        glm::vec2 points[4], uvs[4];
        for (int corner = 0; corner < 4; ++corner) {
            points[corner] = glm::vec2(vertices[quad + corner].position);
            uvs[corner] = vertices[quad + corner].uv;
        }
        list.AddPolygon(points, uvs, 4);
    }
}

} // namespace Engine
