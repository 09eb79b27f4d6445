/*
 * Feeds pointer and key events to the input state and reads it back frame by frame. Pushed events
 * are taken in by the next BeginFrame, so each check follows one. Down and up are edges that last
 * a single frame, while held stays until the release.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct PointerFrame {
    bool down, held, up;
};

// Takes all three answers for button 0 at the same moment, so that they can be compared as one
// state.
PointerFrame Read(const Input& input) {
    return {input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0)};
}

TEST(InputTest, APressHeldOverFramesReportsDownAndUpExactlyOnce) {
    Input input;
    input.Push(InputEvent::PointerDown({10, 20}));
    input.BeginFrame();
    PointerFrame frame = Read(input);
    EXPECT_TRUE(frame.down && frame.held && !frame.up);

    int downs = 0;
    int ups = 0;
    // The pointer moves during these five frames, which must neither end the press nor start
    // another. Each flag adds 0 or 1, so both sums have to stay 0.
    for (int i = 0; i < 5; ++i) {
        input.Push(InputEvent::PointerMove({10.0f + i, 20}, {1, 0}));
        input.BeginFrame();
        frame = Read(input);
        downs += frame.down;
        ups += frame.up;
        EXPECT_TRUE(frame.held);
    }
    input.Push(InputEvent::PointerUp({15, 20}));
    input.BeginFrame();
    frame = Read(input);
    EXPECT_TRUE(!frame.down && !frame.held && frame.up);
    // A frame without events clears the up edge.
    input.BeginFrame();
    frame = Read(input);
    EXPECT_TRUE(!frame.down && !frame.held && !frame.up);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(input.MousePosition(), glm::vec2(15, 20));
}

TEST(InputTest, TapWithinOneFrameReportsBothEdgesAndIsNotHeld) {
    Input input;
    // Both events arrive before one BeginFrame. The press must not be lost, although the button is
    // already up again when the frame is read.
    input.Push(InputEvent::PointerDown({1, 1}));
    input.Push(InputEvent::PointerUp({1, 1}));
    input.BeginFrame();
    const PointerFrame frame = Read(input);
    EXPECT_TRUE(frame.down && !frame.held && frame.up);
}

TEST(InputTest, RepeatedDownWhileHeldIsNotASecondPress) {
    // A second finger or a duplicated window event must not press again.
    Input input;
    input.Push(InputEvent::PointerDown({0, 0}));
    input.BeginFrame();
    input.Push(InputEvent::PointerDown({0, 0}));
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    // Two releases in one frame still count as one up. The third arrives when nothing is held and
    // gives no edge at all.
    input.Push(InputEvent::PointerUp({0, 0}));
    input.Push(InputEvent::PointerUp({0, 0}));
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    input.Push(InputEvent::PointerUp({0, 0}));
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST(InputTest, OnlyButtonZeroExists) {
    Input input;
    // Button 0 is pressed here, so a query that ignored its argument would wrongly report button 1
    // as well.
    input.Push(InputEvent::PointerDown({0, 0}));
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButton(1));
}

TEST(InputTest, AxesSumTheFramesMovementScaledAndResetNextFrame) {
    Input input;
    // The second argument is the movement and is summed: 30 + 20 = 50 across and -10 + 4 = -6 down
    // the other axis. The positions play no part.
    input.Push(InputEvent::PointerMove({5, 5}, {30, -10}));
    input.Push(InputEvent::PointerMove({7, 8}, {20, 4}));
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 50 * Input::kAxisPerPixel);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -6 * Input::kAxisPerPixel);
    // An axis that the pointer does not drive reads 0 even while the mouse moves.
    EXPECT_EQ(input.GetAxis("Horizontal"), 0);
    // Without this reset, a mouse that has stopped would go on turning whatever reads the axis.
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Mouse X"), 0);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0);
}

TEST(InputTest, KeysHaveEdgesByName) {
    Input input;
    input.Push(InputEvent::Key(InputEvent::Type::KeyDown, "9"));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown("9"));
    EXPECT_TRUE(input.GetKey("9"));
    // A key that was never pressed simply reads as not down.
    EXPECT_FALSE(input.GetKeyDown("F2"));
    input.Push(InputEvent::Key(InputEvent::Type::KeyDown, "9")); // a key repeat
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown("9"));
    EXPECT_TRUE(input.GetKey("9"));
    input.Push(InputEvent::Key(InputEvent::Type::KeyUp, "9"));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp("9"));
    EXPECT_FALSE(input.GetKey("9"));
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyUp("9"));
}

TEST(InputTest, LongKeyNamesAreCutNotOverrun) {
    // The name has 100 characters, more than an event keeps, so it is cut to exactly kMaxKeyName.
    const InputEvent event = InputEvent::Key(InputEvent::Type::KeyDown, std::string(100, 'x'));
    EXPECT_EQ(event.KeyName().size(), InputEvent::kMaxKeyName);
}

} // namespace
} // namespace Engine
