/*
 * Runs coroutines and delayed calls on a host behaviour, advancing the runtime frame by frame.
 * Routines resume only inside a frame, so each test starts its work first, then runs enough frames
 * and looks at what was recorded.
 */
#include "engine/scene/Routine.h"

#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

class RoutineTest : public ::testing::Test, public Testing::RuntimeFixture {
protected:
    struct Host : public Behaviour {};
    // The runtime comes from a base class, so it is ready before this initialiser uses it.
    Host& host = Scenes().CreateObject("host").AddBehaviour<Host>();
    std::vector<double> marks;
};

// The coroutine keeps references, not copies, so the runtime and the list must outlive it; the
// fixture's members do.
Routine WaitReal(Runtime& runtime, std::vector<double>& marks, float seconds, int times) {
    for (int i = 0; i < times; ++i) {
        co_await WaitForSecondsRealtime(seconds);
        marks.push_back(runtime.GetTime().realtimeSinceStartup);
    }
}

Routine FailAfterAFrame() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, RealTimeWaitsEndOnTheFirstFrameAtOrPastTheirDeadline) {
    host.StartRoutine(WaitReal(runtime, marks, 1.f, 3));
    // Game time runs at half speed of real time: the routine must follow real time only.
    for (int i = 0; i < 200; ++i)
        runtime.Frame(0.005f, 0.02f, false);
    // 200 frames of 0.02 s make 4 s of real time, enough for three waits of 1 s, but only 1 s of
    // game time.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_NEAR(marks[0], 1.0, 1e-6);
    EXPECT_NEAR(marks[1], 2.0, 1e-6);
    EXPECT_NEAR(marks[2], 3.0, 1e-6);
    EXPECT_EQ(host.RoutineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallRunsOnceOnGameTime) {
    int calls = 0;
    host.Invoke([&] { ++calls; }, 0.5f);
    // 29 frames reach about 0.483 s; the 30th reaches 0.5 s.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    LogCapture log;
    int calls = 0;
    host.StartRoutine(FailAfterAFrame());
    host.Invoke([&] { ++calls; }, 0.1f);
    Frames(10);
    EXPECT_EQ(log.Count(LogLevel::Error, "routine failed"), 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    int calls = 0;
    host.Invoke([&] { ++calls; }, 0.1f);
    host.Object().SetActive(false);
    // Activating the object again does not bring the stopped call back.
    host.Object().SetActive(true);
    Frames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRuns) {
    int calls = 0;
    host.Invoke([&] { host.Invoke([&] { ++calls; }, 0.1f); }, 0.1f);
    // Two waits of 0.1 s take about 12 frames, so 20 leave room for both.
    Frames(20);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace Engine
