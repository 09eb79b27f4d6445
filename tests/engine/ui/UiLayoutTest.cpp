/*
 * Checks that JSON layouts are placed, kept in place, refused and expanded from templates as
 * written. Tests load text through `UiFixture`, whose `Load` also steps one frame so that
 * positions are ready to read. Sizes are read in canvas units and `Centre` in pixels, so expected
 * centres are multiplied by the window's scale. Pixel y counts up from the bottom edge.
 */
#include "UiTestSupport.h"
#include "engine/json/ContentFaults.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"

#include <filesystem>

using Engine::Testing::UiFixture;

namespace {

// One widget for each way of placing that the tests need: a corner offset, the centre by default,
// a stretched width and a row. On a stretched axis the size is added to the parent's, so -40
// leaves the bar 40 units narrower than the canvas.
const char* kCorners = R"({
  "canvas": {"name": "Corners"},
  "widgets": [
    {"name": "coins", "anchor": "topRight", "pos": [-20, -20], "size": [300, 100], "image": {}},
    {"name": "popup", "size": [900, 900], "image": {}},
    {"name": "bottomBar", "anchor": "stretchBottom", "size": [-40, 120], "pos": [0, 20], "image": {}},
    {"name": "row", "anchor": "bottom", "pos": [0, 300], "size": [600, 100], "layout": {"direction": "row", "spacing": 20},
     "children": [{"name": "a", "size": [100, 100]}, {"name": "b", "size": [200, 100]}, {"name": "c", "size": [100, 100]}]}
  ]
})";

} // namespace

TEST(UiLayout, AnchorsKeepWidgetsInPlaceInLandscapePortraitAndPhoneWindows) {
    struct Window {
        glm::vec2 pixels;
        float scale; ///< Pixels per canvas unit: the shorter side is always 1080 units.
    };
    // Wide and tall windows, so that either side can be the shorter one that sets the scale: 720 x
    // 1280 gives 720 / 1080 = 0.667.
    for (const Window w : {Window{{1920, 1080}, 1.0f}, Window{{720, 1280}, 720 / 1080.f},
                           Window{{1170, 2532}, 1170 / 1080.f}, Window{{1280, 720}, 720 / 1080.f}}) {
        UiFixture f(w.pixels);
        f.Load(kCorners);
        const glm::vec2 coins = f.Centre("coins");
        // The offset is measured from the widget's own corner, so the centre lies a further half
        // size in: at 1920 x 1080 that is 1920 - 170 = 1750.
        EXPECT_NEAR(coins.x, w.pixels.x - (20 + 150) * w.scale, 1e-2) << w.pixels.x;
        EXPECT_NEAR(coins.y, w.pixels.y - (20 + 50) * w.scale, 1e-2) << w.pixels.x;
        EXPECT_NEAR(f.Centre("popup").x, w.pixels.x / 2, 1e-2);
        EXPECT_NEAR(f.Widget("popup").Size().x * w.scale, 900 * w.scale, 1e-2) << "fits the shorter side";
        EXPECT_NEAR(f.Widget("bottomBar").Size().x, w.pixels.x / w.scale - 40, 1e-2)
            << "stretches with the width";
        EXPECT_NEAR(f.Centre("bottomBar").y, (20 + 60) * w.scale, 1e-2);
        // The row: 100 + 20 + 200 + 20 + 100 = 440 units, centred.
        EXPECT_NEAR(f.Centre("a").x, w.pixels.x / 2 + (-220 + 50) * w.scale, 1e-2);
        // `a` covers -220 to -120 and a gap of 20 follows, so `b` covers -100 to 100 and its
        // centre is the row's.
        EXPECT_NEAR(f.Centre("b").x, w.pixels.x / 2, 1e-2);
        EXPECT_NEAR(f.Centre("c").x, w.pixels.x / 2 + (220 - 50) * w.scale, 1e-2);
    }
}

TEST(UiLayout, AMovedWidgetStaysWhereItWasPutThroughLaterLayouts) {
    UiFixture f;
    f.Load(kCorners);
    Engine::SceneObject& popup = f.Widget("popup").Object();
    const glm::vec3 moved = popup.Position() + glm::vec3(1, -0.5f, 0);
    popup.SetPosition(moved);
    // This frame lays the canvas out again and would undo the move if layout wrote the anchored
    // position back.
    f.Frame();
    EXPECT_NEAR(popup.Position().x, moved.x, 1e-4);
    EXPECT_NEAR(popup.Position().y, moved.y, 1e-4);
    // A new viewport changes the scale too: 108 units become 72 pixels, so the centre should be at
    // 640 + 72 = 712.
    f.ui.SetViewport({1280, 720});
    f.Frame();
    // One world unit is 108 canvas units (10 world units over 1080).
    EXPECT_NEAR(f.Centre("popup").x, 640 + 108 * (720 / 1080.f), 1e-2) << "kept relative to its anchors";
}

TEST(UiLayout, MalformedLayoutsNameTheFileAndThePlace) {
    // Each case gives the text, the place, what was expected and, in some, what was found. Text
    // that does not parse is placed by line and column, the rest by a path into the JSON. The
    // truncated text is 38 characters long, so its fault is at column 39, just past the end. The
    // `1e999` case also has an empty widget list, yet the canvas fault must be the one reported.
    const Engine::Testing::ContentFault cases[] = {
        {R"({"widgets": []})", "", "a member \"canvas\""},
        {"", "line 1, column 1", "valid JSON"},
        {R"({"canvas": {"name": "X"}, "widgets": []})", "/widgets", "a list of at least one element"},
        {R"({"canvas": {"name": "X"}, "widgets": [{"size": [1, 1]}]})", "/widgets/0", "a member \"name\""},
        {R"({"canvas": {"name": "X"}, "widgets": [{"name": "a", "anchor": "middle"}]})", "/widgets/0/anchor",
         "one of center, top", "\"middle\""},
        {R"({"canvas": {"name": "X"}, "widgets": [{"name": "a", "sise": [1, 1]}]})", "/widgets/0/sise",
         "a known member", "\"sise\""},
        {R"({"canvas": {"name": "X"}, "widgets": [{"name": "a", "image": {"colour": "#fff"}}]})",
         "/widgets/0/image/colour", "a known member", "\"colour\""},
        {R"({"canvas": {"name": "X"}, "widgets": [{"name": "a", "children": [{"name": "b", "image": {"sprite": "nope"}}]}]})",
         "/widgets/0/children/0/image/sprite", "the name of a sprite", "\"nope\""},
        {R"({"canvas": {"name": "X"}, "widgets": [{"name": "a", "image": {"fillAmount": 2}}]})",
         "/widgets/0/image/fillAmount", "a number from 0 to 1", "2"},
        {R"({"canvas": {"name": "X"}, "widgets": [{"name": "a", "overlay": {"hole": "ghost"}}]})",
         "/widgets/0/overlay/hole", "the name of a widget of this layout", "\"ghost\""},
        {R"({"canvas": {"name": "X"}, "widgets": [{"name": "a", "label": {"material": "shiny"}}]})",
         "/widgets/0/label/material", "the name of an interface material", "\"shiny\""},
        {R"({"canvas": {"name": "X"}, "widgets": [{"name": "a", "template": "cell"}]})",
         "/widgets/0/template", "the name of a widget under \"templates\"", "\"cell\""},
        {R"({"canvas": {"name": "X"}, "widgets": [)", "line 1, column 39", "valid JSON"},
        {R"({"canvas": {"name": "X", "sortOrder": 1e999}, "widgets": []})", "/canvas/sortOrder",
         "a number within the range", "1e999"},
    };
    UiFixture f;
    Engine::Testing::ExpectFaults(cases, UiFixture::LayoutFile().string(),
                                  [&](const char* text) { return f.Read(text); });
}

TEST(UiLayout, TemplatesAreCopiedWithTheWidgetsOwnMembersOnTop) {
    UiFixture f;
    f.Load(R"({
      "canvas": {"name": "Cells"},
      "templates": {"cell": {"name": "cell", "size": [80, 80], "image": {"color": "#ff0000"},
                             "children": [{"name": "icon", "size": [40, 40], "image": {}}]}},
      "widgets": [{"name": "first", "template": "cell"},
                  {"name": "second", "template": "cell", "size": [120, 80], "label": {"text": "2"}}]
    })");
    EXPECT_EQ(f.Widget("first").Size(), glm::vec2(80, 80));
    EXPECT_EQ(f.Widget("second").Size(), glm::vec2(120, 80));
    // Searched below `second`, because both copies have a child named `icon`.
    EXPECT_NE(f.Widget("second").Object().Find("icon"), nullptr);
    EXPECT_EQ(f.Widget("second").Object().GetBehaviour<Engine::UiLabel>()->text, "2");
    EXPECT_EQ(f.Widget("first").Object().GetBehaviour<Engine::UiImage>()->color, glm::vec4(1, 0, 0, 1));
}
