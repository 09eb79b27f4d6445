/*
 * Draws aligned text from a layout that is kept between draws. Draw gets the lines and the final
 * size from Layout, then steps down from the top of the text block, measuring each line to align
 * it. The cache is filled from const methods, so one label must not be drawn from two threads at
 * once.
 */
#include "engine/ui/UiLabel.h"

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiElement.h"

namespace Engine {

const UiTextLayout& UiLabel::Layout(const UiFont& font, glm::vec2 box) const {
    const UiTextRules rules{fontSize, lineSpacing, wrap, shrinkToFit};
    const UiTextRules& last = _cache.rules;
    const bool sameRules = last.fontSize == rules.fontSize && last.lineSpacing == rules.lineSpacing &&
                           last.wrap == rules.wrap && last.shrinkToFit == rules.shrinkToFit;
    // The cached font starts null, so the first call lays the text out. Fonts are compared by
    // address, not by content.
    if (sameRules && _cache.font == &font && _cache.box == box && _cache.text == text)
        return _cache.layout;
    _cache.font = &font;
    _cache.text = text;
    _cache.box = box;
    _cache.rules = rules;
    LayOutText(text, font, box, rules, _cache.layout);
    return _cache.layout;
}

void UiLabel::Draw(UiDrawList& list, const UiDrawContext& context, const UiElement& element) const {
    if (!context.font || text.empty() || fontSize <= 0)
        return;
    const UiFont& font = *context.font;
    const glm::vec2 low = element.RectMin(), high = element.RectMax();
    const UiTextLayout& layout = Layout(font, high - low);
    const float size = layout.size;
    if (size <= 0)
        return;
    const float blockHeight = layout.Height(lineSpacing);
    // The upper edge of the block, with y upward: for a rectangle from 0 to 100 and a block 40
    // high, Start gives 40, Center 70 and End 100.
    float top = vertical == Align::End     ? high.y
                : vertical == Align::Start ? low.y + blockHeight
                                           : (low.y + high.y + blockHeight) * 0.5f;

    BeginDraw(list, context);
    list.SetStyle({DrawColor(), outline, UiVertex::Text, Grayscale()});
    const std::string_view all = text;
    for (const UiTextLine& line : layout.lines) {
        const std::string_view part = all.substr(line.begin, line.length);
        const float width = font.Measure(part, size);
        const float x = horizontal == Align::Start ? low.x
                        : horizontal == Align::End ? high.x - width
                                                   : (low.x + high.x - width) * 0.5f;
        // AddLine takes the middle of the line's left edge, half a line below its top.
        font.AddLine(list, part, {x, top - size * 0.5f}, size);
        top -= size * lineSpacing;
    }
}

} // namespace Engine
