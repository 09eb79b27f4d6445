#include "engine/ui/UiLabel.h"

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiElement.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace Engine {
namespace {

template <class F> void ForEachLine(std::string_view text, F&& visit) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

} // namespace

void UiLabel::Draw(UiDrawList& list, const UiDrawContext& context, const UiElement& element) const {
    if (!context.font || text.empty() || fontSize <= 0)
        return;
    const UiFont& font = *context.font;
    const glm::vec2 low = element.RectMin(), high = element.RectMax();
    const glm::vec2 box = high - low;
    int lines = 0;
    float widest = 0;
    ForEachLine(text, [&](std::string_view line) {
        ++lines;
        widest = std::max(widest, font.Measure(line, fontSize));
    });
    float size = fontSize;
    if (shrinkToFit && widest > box.x && widest > 0)
        size *= box.x / widest;
    const float advance = size * lineSpacing;
    const float blockHeight = size + advance * float(lines - 1);
    float top = vertical == Align::End     ? high.y
                : vertical == Align::Start ? low.y + blockHeight
                                           : (low.y + high.y + blockHeight) * 0.5f;

    BeginDraw(list, context);
    list.SetStyle({DrawColor(), outline, UiVertex::Text, Grayscale()});
    ForEachLine(text, [&](std::string_view line) {
        const float width = font.Measure(line, size);
        const float x = horizontal == Align::Start ? low.x
                        : horizontal == Align::End ? high.x - width
                                                   : (low.x + high.x - width) * 0.5f;
        font.AddLine(list, line, {x, top - size * 0.5f}, size);
        top -= advance;
    });
}

} // namespace Engine
