/*
 * Tests which animation events fire, how often and in which frame. The fixture gives a character
 * an animator and a receiver that logs the function names it is called with; tests advance the
 * runtime by frames of 1/60 s, or by one long frame, and count the entries. An event is due when a
 * frame's span passes its time, so the counts follow from the elapsed time.
 */
#include "AnimTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Testing::AnimFixture;
using Testing::EventLog;
using Testing::MakeController;

const std::map<std::string, std::string> kClips = {
    {"Swing",
     R"({"length": 1, "loop": true, "bones": {"Arm": {"rotation": [[0, [0, 0, 0]], [0.5, [-90, 0, 0]]]}},
                 "events": [{"time": 0.4, "function": "OnSwordAttack"}, {"time": 0, "function": "OnStep"}]})"},
    {"Shot", R"({"length": 0.5, "bones": {"Arm": {"rotation": [[0, [0, 0, 0]]]}},
                "events": [{"time": 0.3, "function": "OnAttack"}]})"},
};

const char* kController = R"({"layers": [{"name": "Base", "default": "Swing",
  "states": {"Swing": {"clip": "Swing"}, "Shot": {"clip": "Shot"}}}]})";

struct AnimationEventTest : ::testing::Test {
    // Declared first, because the two references below are made from it.
    AnimFixture fx;
    Animator& animator = fx.character.AddBehaviour<Animator>(MakeController(kClips, kController));
    EventLog& log =
        fx.character.AddBehaviour<EventLog>(std::vector<std::string>{"OnSwordAttack", "OnStep", "OnAttack"});

    int Count(const std::string& function) const {
        return static_cast<int>(std::count(log.calls.begin(), log.calls.end(), function));
    }
};

TEST_F(AnimationEventTest, AnEventFiresOnceALoopInTheFrameThatPassesItsTime) {
    std::vector<double> firedAt;
    // 170 frames are 2.83 s, which pass 0.4, 1.4 and 2.4 and enter loops at 0, 1 and 2: three
    // calls of each function.
    for (int frame = 0; frame < 170; ++frame) {
        const std::size_t before = log.calls.size();
        fx.Frames(1);
        for (std::size_t i = before; i < log.calls.size(); ++i) {
            if (log.calls[i] == "OnSwordAttack") {
                firedAt.push_back(fx.runtime.GetTime().time);
            }
        }
    }
    ASSERT_EQ(firedAt.size(), 3u);
    for (std::size_t loop = 0; loop < firedAt.size(); ++loop) {
        // fired by the frame whose span covers 0.4 s into the loop
        EXPECT_GE(firedAt[loop], loop + 0.4);
        EXPECT_LT(firedAt[loop], loop + 0.4 + 1.0 / 60 + 1e-6);
    }
    EXPECT_EQ(Count("OnStep"), 3) << "an event at the clip's start fires on entering each loop";
}

TEST_F(AnimationEventTest, ALongFrameFiresTheEventOfEveryLoopItSpans) {
    fx.Frames(1, 2.5f); // spans 0.4, 1.4 and 2.4
    EXPECT_EQ(Count("OnSwordAttack"), 3);
    fx.Frames(1, 0.05f); // 2.5 to 2.55: nothing
    EXPECT_EQ(Count("OnSwordAttack"), 3);
    fx.Frames(1, 0.9f); // 2.55 to 3.45 passes 3.4
    EXPECT_EQ(Count("OnSwordAttack"), 4);
}

TEST_F(AnimationEventTest, AOneShotClipFiresItsEventOnceAndNotAgainOnceEnded) {
    animator.Play("Shot");
    // One step of 10 s runs past the end of the 0.5 s clip, and the 60 frames after it must not
    // fire the event again.
    fx.Frames(1, 10.f);
    fx.Frames(60);
    EXPECT_EQ(Count("OnAttack"), 1);
    animator.Play("Shot");
    fx.Frames(30);
    EXPECT_EQ(Count("OnAttack"), 2);
}

TEST_F(AnimationEventTest, EventsReachOnlyEnabledReceiversAndAMissingHandlerIsReportedOnce) {
    log.SetEnabled(false);
    LogCapture capture;
    // 150 frames are 2.5 s and three unheard blows, but a single warning for that event and clip.
    fx.Frames(150);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(
        capture.Count(LogLevel::Warning, "nothing handles the event \"OnSwordAttack\" of clip \"Swing\""), 1);
}

TEST_F(AnimationEventTest, AHandlerMayChangeTheAnimatorItIsCalledFrom) {
    // The handler disables the animator and drops its controller while that animator is still
    // delivering the event, so delivery must not depend on the controller staying in place.
    struct Stopper : AnimationEventReceiver {
        explicit Stopper(Animator& animator) {
            HandleEvent("OnSwordAttack", [&animator] {
                animator.SetEnabled(false);
                animator.SetController(nullptr);
            });
        }
    };
    fx.character.AddBehaviour<Stopper>(animator);
    fx.Frames(60);
    // One second holds a single blow. This count shows that the log heard it as well, the next
    // that the stop took hold.
    EXPECT_EQ(Count("OnSwordAttack"), 1);
    EXPECT_EQ(fx.world.AnimatorCount(), 0u);
}

} // namespace
} // namespace Engine
