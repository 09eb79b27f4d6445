#pragma once

#include "engine/ui/UiGraphic.h"

#include <glm/vec2.hpp>
#include <string>

namespace Engine {

struct UiSprite;

/// A sprite (or a plain colour) stretched over its widget, nine-sliced when the sprite has
/// borders, and optionally filled only in part: a bar or a radial timer.
class UiImage : public UiGraphic {
public:
    enum class Fill {
        None,       ///< The whole image.
        Horizontal, ///< From the left (fillOrigin 0) or the right (1).
        Vertical,   ///< From the bottom (fillOrigin 0) or the top (1).
        Radial,     ///< Clockwise from the top (fillOrigin 0) or anticlockwise (1), around the centre.
    };

    std::string sprite; ///< Name in the sprite atlas; empty draws the plain colour.
    Fill fill = Fill::None;
    int fillOrigin = 0;          ///< See Fill. [Limit: 0 or 1]
    float fillAmount = 1;        ///< Part shown. [Limit: 0..1]
    bool preserveAspect = false; ///< Fits the sprite inside the rectangle with its own aspect.
    float sliceScale = 1;        ///< Canvas units per sprite pixel of nine-slice borders. [Limit: > 0]

    void SetFillAmount(float amount);
    void Draw(UiDrawList& list, const UiDrawContext& context, const UiElement& element) const override;

private:
    void DrawQuads(UiDrawList& list, const UiSprite& sprite, glm::vec2 low, glm::vec2 high) const;
    void DrawRadial(UiDrawList& list, const UiSprite& sprite, glm::vec2 low, glm::vec2 high) const;
};

} // namespace Engine
