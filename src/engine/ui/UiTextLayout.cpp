#include "engine/ui/UiTextLayout.h"

#include "engine/ui/UiGraphic.h"

#include <algorithm>

namespace Engine {
namespace {

/// Each wrapped attempt that does not fit tries again this much smaller, at most this often.
constexpr float shrinkStep = 0.9f;
constexpr int maxShrinkSteps = 30;

/// Appends the lines of the paragraph text[begin, end) broken at spaces to stay within `width`.
void WrapParagraph(std::string_view text, std::size_t begin, std::size_t end, const UiFont& font, float size,
                   float width, std::vector<UiTextLine>& lines) {
    std::size_t start = begin;
    while (true) {
        std::size_t lineEnd = start;
        bool hasWord = false;
        for (std::size_t cursor = start;;) {
            const std::size_t wordEnd = std::min(text.find(' ', cursor), end);
            if (wordEnd > cursor) { // runs of spaces make empty words, which end no line
                if (hasWord && font.Measure(text.substr(start, wordEnd - start), size) > width)
                    break;
                lineEnd = wordEnd;
                hasWord = true;
            }
            if (wordEnd >= end)
                break;
            cursor = wordEnd + 1;
        }
        lines.push_back({start, lineEnd - start});
        start = lineEnd;
        while (start < end && text[start] == ' ')
            ++start;
        if (start >= end)
            return;
    }
}

void Lay(std::string_view text, const UiFont& font, float width, const UiTextRules& rules, float size,
         UiTextLayout& out) {
    out.lines.clear();
    out.size = size;
    out.widest = 0;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        if (rules.wrap)
            WrapParagraph(text, begin, end, font, size, width, out.lines);
        else
            out.lines.push_back({begin, end - begin});
        if (end >= text.size())
            break;
        begin = end + 1;
    }
    for (const UiTextLine& line : out.lines)
        out.widest = std::max(out.widest, font.Measure(text.substr(line.begin, line.length), size));
}

} // namespace

float UiTextLayout::Height(float lineSpacing) const {
    return lines.empty() ? 0 : size + size * lineSpacing * float(lines.size() - 1);
}

void LayOutText(std::string_view text, const UiFont& font, glm::vec2 box, const UiTextRules& rules,
                UiTextLayout& out) {
    Lay(text, font, box.x, rules, rules.fontSize, out);
    if (!rules.shrinkToFit)
        return;
    if (rules.wrap)
        for (int step = 0; step < maxShrinkSteps && out.Height(rules.lineSpacing) > box.y; ++step)
            Lay(text, font, box.x, rules, out.size * shrinkStep, out);
    // Widths scale with the size, so one division fits the widest line (or an unbreakable word).
    if (out.widest > box.x && out.widest > 0) {
        const float scale = std::max(box.x, 0.f) / out.widest;
        out.size *= scale;
        out.widest *= scale;
    }
}

} // namespace Engine
