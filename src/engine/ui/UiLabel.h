#pragma once

#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiTextLayout.h"

#include <string>

namespace Engine {

/// Text in its widget's rectangle: one or more lines ('\n'), wrapped at spaces when asked, aligned in
/// both directions, shrunk to fit the rectangle when asked, with an optional outline.
class UiLabel : public UiGraphic {
public:
    enum class Align { Start, Center, End }; ///< Left/bottom, centre, right/top.

    std::string text;
    float fontSize = 40; ///< Line height, canvas units. [Limit: > 0]
    Align horizontal = Align::Center;
    Align vertical = Align::Center;
    glm::vec4 outline{0};     ///< Outline colour; alpha 0 for none.
    bool shrinkToFit = true;  ///< Smaller text rather than text wider than the rectangle.
    float lineSpacing = 1.1f; ///< Line advance in line heights. [Limit: > 0]
    bool wrap = false;        ///< Break lines at spaces to stay within the rectangle's width.

    void SetText(std::string value) { text = std::move(value); }
    void Draw(UiDrawList& list, const UiDrawContext& context, const UiElement& element) const override;
    bool Invisible() const override { return color.a <= 0 && outline.a <= 0; }

private:
    /// The layout of the last drawing, laid out again only when text, rectangle or rules change.
    struct Cache {
        const UiFont* font = nullptr;
        std::string text;
        glm::vec2 box{-1};
        UiTextRules rules;
        UiTextLayout layout;
    };
    const UiTextLayout& Layout(const UiFont& font, glm::vec2 box) const;

    mutable Cache _cache;
};

} // namespace Engine
