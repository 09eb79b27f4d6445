/*
 * Steps tweens by hand at 1/60 s a frame and checks where the objects end up, when the completion
 * callback runs and that finished or orphaned tweens leave the list. The easing curves are also
 * checked directly through Eased, without a runtime.
 */
#include "engine/scene/Tweens.h"

#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

class TweensTest : public ::testing::Test, public Testing::RuntimeFixture {};

TEST_F(TweensTest, MovesAlongTheEasingCurveAndLandsExactly) {
    SceneObject& o = Scenes().CreateObject("o");
    int completed = 0;
    Scenes().GetTweens().MovePosition(o, {10, 0, 0}, 1.f, Ease::Linear, [&] { ++completed; });
    Frames(30);
    EXPECT_NEAR(o.Position().x, 5.f, 0.01f);
    // With the first 30 frames this makes 61, one more than a second needs, so rounding in the
    // summed deltas cannot leave the tween unfinished.
    Frames(31);
    EXPECT_FLOAT_EQ(o.Position().x, 10.f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Scenes().GetTweens().Count(), 0u);
}

TEST_F(TweensTest, EasingCurvesStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut, Ease::CubicIn, Ease::CubicOut,
                   Ease::SineInOut, Ease::BackOut}) {
        EXPECT_NEAR(Eased(e, 0.f), 0.f, 1e-5f);
        EXPECT_NEAR(Eased(e, 1.f), 1.f, 1e-5f);
    }
    EXPECT_LT(Eased(Ease::QuadIn, 0.5f), 0.5f);
    EXPECT_GT(Eased(Ease::QuadOut, 0.5f), 0.5f);
    // The cube of 0.5 is 0.125.
    EXPECT_NEAR(Eased(Ease::CubicIn, 0.5f), 0.125f, 1e-5f);
}

TEST_F(TweensTest, LocalTweenArrivesUnderAMovingParent) {
    SceneObject& parent = Scenes().CreateObject("parent");
    SceneObject& child = Scenes().CreateObject("child", &parent);
    child.SetLocalPosition({0, -3.7f, 5});
    Scenes().GetTweens().MoveLocalPosition(child, {0, 0, 1}, 1.f, Ease::CubicOut);
    Frames(30);
    // The tween drives the local position, so moving the parent halfway through shifts only the
    // world result, to (5, 0, 1).
    parent.SetPosition({5, 0, 0});
    Frames(31);
    EXPECT_EQ(child.LocalPosition(), glm::vec3(0, 0, 1));
    EXPECT_EQ(child.Position(), glm::vec3(5, 0, 1));
}

TEST_F(TweensTest, TweenOfADestroyedObjectIsDropped) {
    SceneObject& o = Scenes().CreateObject("o");
    Scenes().GetTweens().MovePosition(o, {1, 0, 0}, 1.f, Ease::QuadOut);
    Scenes().Destroy(o);
    // Two frames are far less than the tween's one second, so a count of zero means it was dropped
    // and not completed.
    Frames(2);
    EXPECT_EQ(Scenes().GetTweens().Count(), 0u);
}

} // namespace
} // namespace Engine
