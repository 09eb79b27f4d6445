/*
 * Checks how much of an interface image is drawn when it shows a share of itself, by measuring the
 * triangles it emits. `FillFixture` builds a one-widget layout from JSON; its `Area` sets the
 * fill, redraws the image into the fixture's own draw list and returns the area covered. The list
 * and the image keep what the last `Area` call left, so checks on triangles, vertices or the
 * clamped amount must follow the call they belong to.
 */
#include "UiTestSupport.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"

#include <cmath>

using Engine::UiDrawList;
using Engine::UiImage;
using Engine::Testing::UiFixture;

namespace {

/// One image of `size` canvas units drawn on a 1080 x 1080 window (one pixel a canvas unit).
struct FillFixture : UiFixture {
    UiImage* image;
    UiDrawList list;

    // The base sets the viewport before `Load` runs, and `Load` steps a frame, so the widget is
    // laid out before `Area` draws it.
    explicit FillFixture(glm::vec2 size) : UiFixture({1080, 1080}) {
        Load(R"({"canvas": {"name": "Fill"}, "widgets": [{"name": "bar", "size": [)" +
             std::to_string(size.x) + ", " + std::to_string(size.y) +
             R"(], "image": {"sprite": "white"}}]})");
        image = Widget("bar").Object().GetBehaviour<UiImage>();
    }
    double Area(UiImage::Fill fill, float amount, int origin = 0) {
        image->fill = fill;
        image->fillOrigin = origin;
        image->SetFillAmount(amount);
        list.Clear();
        image->Draw(list, {ui.Sprites(), nullptr, UiWorld::CanvasOf(Widget("bar"))->WorldToPixels()},
                    Widget("bar"));
        return list.Area();
    }
    using UiWorld = Engine::UiWorld;
};

} // namespace

TEST(UiImageFill, LinearFillsShowTheirShareFromTheirOrigin) {
    FillFixture f({400, 100});
    const double whole = 400.0 * 100.0;
    for (float amount : {0.0f, 0.25f, 0.5f, 1.0f}) {
        EXPECT_NEAR(f.Area(UiImage::Fill::Horizontal, amount), whole * amount, 1e-2) << amount;
        EXPECT_NEAR(f.Area(UiImage::Fill::Vertical, amount, 1), whole * amount, 1e-2) << amount;
    }
    EXPECT_EQ(f.Area(UiImage::Fill::Horizontal, 0), 0);
    EXPECT_EQ(f.list.TriangleCount(), 0u) << "an empty bar draws nothing";

    // From the right: the quarter shown is the right-most one, and its uv is the sprite's right quarter.
    f.Area(UiImage::Fill::Horizontal, 0.25f, 1);
    // The bar is centred at 540 and 400 wide, so it spans 340 to 740. Its last quarter is 640 to
    // 740, with u starting three quarters across the sprite.
    float minX = 1e9f, maxX = -1e9f, minU = 1e9f;
    for (const auto& v : f.list.Vertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minU = std::min(minU, v.uv.x);
    }
    EXPECT_NEAR(minX, 540 + 100, 1e-3);
    EXPECT_NEAR(maxX, 540 + 200, 1e-3);
    const auto& white = f.ui.Sprites().White();
    EXPECT_NEAR(minU, white.uvMin.x + (white.uvMax.x - white.uvMin.x) * 0.75f, 1e-6);
}

TEST(UiImageFill, RadialFillSweepsItsShareOfASquareAndClampsOutOfRangeAmounts) {
    FillFixture f({200, 200});
    const double whole = 200.0 * 200.0;
    // On a square each eighth of a turn sweeps an eighth of the area.
    for (int eighths = 0; eighths <= 8; ++eighths) {
        EXPECT_NEAR(f.Area(UiImage::Fill::Radial, eighths / 8.0f), whole * eighths / 8.0, 1e-1) << eighths;
        EXPECT_NEAR(f.Area(UiImage::Fill::Radial, eighths / 8.0f, 1), whole * eighths / 8.0, 1e-1) << eighths;
    }
    double previous = 0;
    // Strict growth catches a sweep that stalls or jumps back between the eighths checked above.
    for (float amount = 0.05f; amount <= 1.0f; amount += 0.05f) {
        const double area = f.Area(UiImage::Fill::Radial, amount);
        EXPECT_GT(area, previous) << amount;
        previous = area;
    }
    EXPECT_NEAR(f.Area(UiImage::Fill::Radial, 1.7f), whole, 1e-1);
    // Reads what the call with 1.7 left: the stored amount is clamped, not just the area drawn.
    EXPECT_EQ(f.image->fillAmount, 1.0f);
    EXPECT_EQ(f.Area(UiImage::Fill::Radial, -0.5f), 0);
}

TEST(UiImageFill, SlicedBarsKeepTheirBordersAndClipToTheFill) {
    FillFixture f({400, 100});
    Engine::UiSpriteDef def;
    def.name = "rounded";
    def.size = {64, 64};
    def.border = {24, 24, 24, 24};
    const Engine::Status added = f.ui.Sprites().Add(def);
    ASSERT_TRUE(added) << added.Err().Text();
    f.image->sprite = "rounded";
    EXPECT_NEAR(f.Area(UiImage::Fill::None, 1), 400.0 * 100.0, 1e-2);
    EXPECT_EQ(f.list.TriangleCount(), 18u) << "nine cells of two triangles";
    // Half of 400 ends at 200, between the side borders, so the right column is gone: two columns
    // of three rows are six cells, 12 triangles.
    EXPECT_NEAR(f.Area(UiImage::Fill::Horizontal, 0.5f), 200.0 * 100.0, 1e-2);
    EXPECT_EQ(f.list.TriangleCount(), 12u) << "the fill ends inside the middle column";
}
