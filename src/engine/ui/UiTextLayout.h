#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace Engine {

class UiFont;

/// One line of a laid-out text: a range of the text it was made from.
struct UiTextLine {
    std::size_t begin = 0;
    std::size_t length = 0;
};

/// How a label's text is set in its rectangle.
struct UiTextRules {
    float fontSize = 40;      ///< Wanted line height. [Limit: > 0]
    float lineSpacing = 1.1f; ///< Line advance in line heights. [Limit: > 0]
    bool wrap = false;        ///< Break lines at spaces to stay within the rectangle's width.
    bool shrinkToFit = true;  ///< A smaller size rather than text outside the rectangle.
};

/// A text set in a rectangle: its lines and the line height they are drawn at.
struct UiTextLayout {
    std::vector<UiTextLine> lines;
    float size = 0;
    float widest = 0; ///< Width of the widest line at `size`.

    /// Height of the block of lines at `size` and `lineSpacing`.
    float Height(float lineSpacing) const;
};

/// Lays `text` out in a `box` (width, height): lines end at '\n' and, with `wrap`, at the last space
/// that keeps a line within the width (a word wider than the box stands on a line of its own). With
/// `shrinkToFit` the size goes down until the block fits: the width alone without `wrap`, width and
/// height with it. Reuses the memory of `out`.
void LayOutText(std::string_view text, const UiFont& font, glm::vec2 box, const UiTextRules& rules,
                UiTextLayout& out);

} // namespace Engine
