#pragma once

#include "engine/render/EffectBatch.h"
#include "engine/ui/UiGraphic.h"

namespace Engine {

class Font;

/// Labels drawn with the renderer's signed-distance font.
class UiRenderFont : public UiFont {
public:
    explicit UiRenderFont(const Font& font) : _font(font) {}

    float Measure(std::string_view text, float size) const override;
    void AddLine(UiDrawList& list, std::string_view text, glm::vec2 middleLeft, float size) const override;

private:
    const Font& _font;
    mutable EffectBatch _scratch; ///< Glyph quads of one line; keeps its memory between lines.
};

} // namespace Engine
