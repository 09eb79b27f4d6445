/*
 * Drives the frame loop with hand-picked frame times and checks what its stages saw. Callbacks are
 * added to a stage of a Runtime; `Frame` runs them for one frame, while `RunHeadless` repeats
 * frames of one length and returns how many it ran. The tests cover fixed steps, stage order, the
 * two ways a run ends, and seeded random numbers.
 */
#include "engine/Runtime.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(RuntimeTest, FixedStepsFollowElapsedGameTimeAndKeepTheRemainder) {
    Runtime runtime;
    int steps = 0;
    runtime.AddStage(FrameStage::FixedStep, [&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        ++steps;
    });
    // A frame of about 0.0167 s is shorter than a step of 0.02 s, so steps come only from time
    // carried over between frames: 60 frames make 1 s, which is 50 steps.
    for (int i = 0; i < 60; ++i)
        runtime.Frame(1.f / 60.f, 1.f / 60.f, false);
    EXPECT_EQ(steps, 50);           // one second of game time
    // Uncapped, this frame alone would owe another 50 steps.
    runtime.Frame(1.f, 1.f, false); // a long frame is capped
    EXPECT_EQ(steps, 50 + runtime.GetOptions().maxFixedSteps);
}

TEST(RuntimeTest, StagesRunInFrameOrderWhateverTheOrderOfInstallingAndRenderOnlyWhenAsked) {
    Runtime runtime;
    std::vector<std::string> order;
    // Listed from last to first, so the expected order cannot come from the order of installing.
    const std::pair<FrameStage, const char*> stages[] = {
        {FrameStage::Present, "present"},
        {FrameStage::Capture, "capture"},
        {FrameStage::Interface, "interface"},
        {FrameStage::Render, "render"},
        {FrameStage::Animation, "animation"},
        {FrameStage::Crowd, "crowd"},
        {FrameStage::InputApplied, "input applied"},
        {FrameStage::Services, "services"},
        {FrameStage::ScriptedInput, "scripted input"},
        {FrameStage::Input, "input"},
    };
    for (const auto& [stage, name] : stages)
        runtime.AddStage(stage, [&order, name = name](float) { order.push_back(name); });
    // Within one stage callbacks run in the order they were added, so this one follows "input".
    runtime.AddStage(FrameStage::Input, [&](float) { order.push_back("input, added later"); });
    runtime.Frame(0.01f, 0.01f, true);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "input, added later", "scripted input", "services",
                                               "input applied", "crowd", "animation", "render", "interface",
                                               "capture", "present"}));
    order.clear();
    // With the last argument false, the stages from Render on are skipped.
    runtime.Frame(0.01f, 0.01f, false);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "input, added later", "scripted input", "services",
                                               "input applied", "crowd", "animation"}));
}

TEST(RuntimeTest, HeadlessRunStopsAtMaxSecondsOfGameTimeAndRealTimeFollows) {
    Runtime runtime;
    // 2 s at 0.05 s a frame make 40 frames.
    EXPECT_EQ(runtime.RunHeadless(0.05f, 2.0), 40u);
    EXPECT_NEAR(runtime.GetTime().time, 2.0, 1e-5);
    EXPECT_NEAR(runtime.GetTime().realtimeSinceStartup, 2.0, 1e-5);
    EXPECT_EQ(runtime.GetTime().frameCount, 40u);
}

TEST(RuntimeTest, AFailureEndsTheRunAfterItsFrameAndTheFirstOneIsKept) {
    Runtime runtime;
    runtime.AddStage(FrameStage::Animation, [&](float) {
        // The count is 0 during the first frame, so this is the third one, and the run returns 3
        // instead of the 200 frames that 10 s would take.
        if (runtime.GetTime().frameCount == 2) {
            runtime.Fail(
                {.file = "", .where = "GameStartup", .expected = "every step wired", .found = "first"});
            // A later failure in the same frame must not replace the first, which is the one
            // reported.
            runtime.Fail(
                {.file = "", .where = "GameStartup", .expected = "every step wired", .found = "second"});
        }
    });
    EXPECT_EQ(runtime.RunHeadless(0.05f, 10.0), 3u);
    ASSERT_TRUE(runtime.Failure().has_value());
    EXPECT_EQ(runtime.Failure()->found, "first");
}

TEST(RuntimeTest, SameSeedGivesTheSameSequence) {
    Runtime a(Runtime::Options{.seed = 7});
    Runtime b(Runtime::Options{.seed = 7});
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.GetRandom().Range(0, 1000), b.GetRandom().Range(0, 1000));
}

} // namespace
} // namespace Engine
