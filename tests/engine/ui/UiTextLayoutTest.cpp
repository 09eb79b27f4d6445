/*
 * Checks how `LayOutText` breaks text into lines and picks a size, using a font whose widths can
 * be worked out by hand. Each table row gives a box and the wrap and shrink switches; `Lines`
 * turns the offsets in the result back into text to compare with the row. The last test takes the
 * extreme of a box with no size.
 */
#include "engine/ui/UiTextLayout.h"

#include "engine/ui/UiGraphic.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

/// Every character half a line height wide, so that widths are easy to reckon.
class HalfWidthFont : public Engine::UiFont {
public:
    float Measure(std::string_view text, float size) const override {
        return float(text.size()) * size * 0.5f;
    }
    void AddLine(Engine::UiDrawList&, std::string_view, glm::vec2, float) const override {}
};

// `text` must be the string that was laid out, as the result holds offsets into it and not
// characters.
std::vector<std::string> Lines(std::string_view text, const Engine::UiTextLayout& layout) {
    std::vector<std::string> lines;
    for (const Engine::UiTextLine& line : layout.lines)
        lines.emplace_back(text.substr(line.begin, line.length));
    return lines;
}

struct Case {
    const char* what;
    std::string text;
    glm::vec2 box;
    bool wrap, shrink;
    std::vector<std::string> lines;
    // The font size expected after any shrinking, starting from 10.
    float size;
};

// The shrunk sizes follow from the font: ten characters at size 10 are 50 wide, so a box 25 wide
// halves the size. For `ab cd ef` in 20 by 25 the steps are 9, 8.1 and 7.29. At 8.1 `ab cd` is
// 20.25 wide, so three lines remain, about 25.9 high; at 7.29 it is 18.2 wide and two lines fit.
TEST(UiTextLayoutTest, LinesBreakAtSpacesWithinTheWidthAndShrinkOnlyWhenTheyCannotFit) {
    // Size 10: five characters are 25 units wide.
    const Case cases[] = {
        {"a short line stays whole", "ab cd", {100, 100}, true, true, {"ab cd"}, 10},
        {"breaks at the last space that fits, the exact width included",
         "ab cd ef gh",
         {25, 100},
         true,
         true,
         {"ab cd", "ef gh"},
         10},
        {"one more character is too wide", "ab cde", {25, 100}, true, true, {"ab", "cde"}, 10},
        {"new lines are kept and wrapped inside", "ab cd\nef", {20, 100}, true, true, {"ab", "cd", "ef"}, 10},
        {"runs of spaces do not start a line", "ab    cd", {20, 100}, true, true, {"ab", "cd"}, 10},
        {"an empty paragraph is a line", "ab\n\ncd", {50, 100}, true, true, {"ab", "", "cd"}, 10},
        {"a word wider than the box stands alone, shrunk to the width",
         "abcdefghij ab",
         {25, 100},
         true,
         true,
         {"abcdefghij", "ab"},
         5},
        {"without shrinking it stays too wide",
         "abcdefghij ab",
         {25, 100},
         true,
         false,
         {"abcdefghij", "ab"},
         10},
        // Three lines of 10 with spacing 1.1 are 32 high; 10% smaller each time until two lines fit.
        {"too tall: smaller until it fits", "ab cd ef", {20, 25}, true, true, {"ab cd", "ef"}, 7.29f},
        {"too tall without shrinking", "ab cd ef", {20, 25}, true, false, {"ab", "cd", "ef"}, 10},
        {"unwrapped: one line shrunk to the width",
         "ab cd ef gh",
         {27.5f, 100},
         false,
         true,
         {"ab cd ef gh"},
         5},
        {"unwrapped: height is not fitted", "ab\ncd\nef", {100, 5}, false, true, {"ab", "cd", "ef"}, 10},
    };
    const HalfWidthFont font;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::UiTextLayout layout;
        Engine::LayOutText(c.text, font, c.box, {10, 1.1f, c.wrap, c.shrink}, layout);
        EXPECT_EQ(Lines(c.text, layout), c.lines);
        EXPECT_NEAR(layout.size, c.size, 0.01f);
        // Without shrinking, text may overflow the box. Unwrapped text is fitted to the width
        // alone, as the last case shows with three lines at size 10 in a box 5 high.
        if (c.shrink) {
            EXPECT_LE(layout.widest, c.box.x + 1e-3f);
            if (c.wrap) {
                EXPECT_LE(layout.Height(1.1f), c.box.y + 1e-3f);
            }
        }
    }
}

TEST(UiTextLayoutTest, AnEmptyOrZeroWideBoxEndsWithoutLoopingAndDrawsNothingVisible) {
    const HalfWidthFont font;
    Engine::UiTextLayout layout;
    Engine::LayOutText("ab cd", font, {0, 0}, {10, 1.1f, true, true}, layout);
    // The words stay on two lines, although at size 0 the font measures both together as 0 wide.
    EXPECT_EQ(Lines("ab cd", layout), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(layout.size, 0);
}

} // namespace
