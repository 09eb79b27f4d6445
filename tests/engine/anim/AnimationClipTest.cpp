#include "engine/anim/AnimationContent.h"
#include "engine/render/ContentJson.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

AnimationClip Clip(const char* text) {
    return AnimationContent::ReadClip(nlohmann::json::parse(text), "clip");
}

TEST(AnimationClipTest, CurvesPassThroughTheirKeysWithoutOvershootingAPeak) {
    for (bool loop : {false, true}) {
        AnimationClip clip = Clip(R"({"length": 2, "bones": {"Hips": {"position":
            [[0, [0, 0, 0]], [0.3, [0, 1, 0]], [0.5, [0, 0.2, 0]], [1.5, [0, 0.6, 0]]]}}})");
        clip.loop = loop;
        const BoneTrack& track = clip.tracks[0];
        for (const AnimationKey& key : track.position) {
            EXPECT_NEAR(clip.SamplePosition(track, key.time).y, key.value.y, 1e-5) << key.time;
        }
        for (float t = 0; t < 2; t += 0.01f) {
            const float y = clip.SamplePosition(track, t).y;
            EXPECT_GE(y, -1e-4f) << t << (loop ? " loop" : "");
            EXPECT_LE(y, 1 + 1e-4f) << t << (loop ? " loop" : "");
        }
    }
}

TEST(AnimationClipTest, ALoopWrapsToItsFirstKeyAndAOneShotHoldsItsEnds) {
    AnimationClip clip = Clip(R"({"length": 1, "loop": true, "bones": {"Arm": {"rotation":
        [[0.2, [10, 0, 0]], [0.6, [50, 0, 0]]]}}})");
    const BoneTrack& track = clip.tracks[0];
    EXPECT_NEAR(clip.LocalTime(2.25), 0.25, 1e-6);
    // between 0.6 and 1.2 (the first key of the next loop) the curve turns back towards 10
    const glm::quat atEnd = clip.SampleRotation(track, 0.999f);
    const glm::quat atStart = clip.SampleRotation(track, 0.0f);
    EXPECT_NEAR(std::abs(glm::dot(atEnd, atStart)), 1, 1e-4) << "the loop jumps at its seam";
    EXPECT_GT(glm::degrees(glm::angle(atStart)), 10.5f);

    clip.loop = false;
    EXPECT_NEAR(clip.LocalTime(7), 1, 1e-6);
    EXPECT_NEAR(glm::degrees(glm::angle(clip.SampleRotation(track, 0))), 10, 1e-3);
    EXPECT_NEAR(glm::degrees(glm::angle(clip.SampleRotation(track, 1))), 50, 1e-3);
}

TEST(AnimationClipTest, MalformedClipsAndControllersNameWhereAndWhat) {
    struct Case {
        const char* clip;
        const char* controller;
        const char* message;
    };
    const char* goodClip = R"({"length": 1, "bones": {}})";
    const Case cases[] = {
        {R"({"length": 0, "bones": {}})", nullptr, "/length: must be between"},
        {R"({"length": 1, "bone": {}})", nullptr, "/bone: is not a known member"},
        {R"({"length": 1, "bones": {"Hips": {"rotation": [[0.5, [0, 0, 0]], [0.2, [0, 0, 0]]]}}})", nullptr,
         "/bones/Hips/rotation/1/0: must come after"},
        {R"({"length": 1, "loop": true, "bones": {"Hips": {"position": [[1, [0, 0, 0]]]}}})", nullptr,
         "/bones/Hips/position/0/0: must be before the end of a looping clip"},
        {R"({"length": 1, "bones": {"Hips": {"position": [[0.5, [0, 0]]]}}})", nullptr,
         "/bones/Hips/position/0/1: must be an array of 3 numbers"},
        {R"({"length": 1, "bones": {}, "events": [{"time": 2, "function": "OnAttack"}]})", nullptr,
         "/events/0/time: must be between 0 and 1"},
        {goodClip,
         R"({"layers": [{"name": "Base", "default": "Idle", "states": {"Idle": {"clip": "Run"}}}]})",
         "/layers/0/states/Idle/clip: names no clip: \"Run\""},
        {goodClip, R"({"layers": [{"name": "Base", "default": "Walk", "states": {"Idle": {"clip": "C"}}}]})",
         "/layers/0/default: names no state of this layer: \"Walk\""},
        {goodClip, R"({"parameters": {"isWalk": "float"}, "layers": []})",
         "/parameters/isWalk: must be \"bool\""},
        {goodClip, R"({"layers": [{"name": "Base", "default": "Idle", "states": {"Idle": {"clip": "C"}},
            "transitions": [{"from": "Idle", "to": "Idle", "when": {"isWalk": true}}]}]})",
         "/layers/0/transitions/0/when/isWalk: names no parameter"},
        {goodClip, R"({"parameters": {"die": "trigger"}, "layers": [{"name": "Base", "default": "Idle",
            "states": {"Idle": {"clip": "C"}}, "anyState": [{"to": "Idle", "when": {"die": false}}]}]})",
         "/layers/0/anyState/0/when/die: must be true"},
        {goodClip, R"({"layers": [{"name": "Base", "default": "Idle", "states": {"Idle": {"clip": "C"}},
            "transitions": [{"from": "Idle", "to": "Idle"}]}]})",
         "/layers/0/transitions/0: needs a condition"},
    };
    for (const Case& c : cases) {
        try {
            const AnimationClip clip = Clip(c.clip);
            if (c.controller != nullptr) {
                const auto shared = std::make_shared<AnimationClip>(clip);
                AnimationContent::ReadController(
                    nlohmann::json::parse(c.controller), "test",
                    [&](const std::string& name) { return name == "C" ? shared : nullptr; });
            }
            ADD_FAILURE() << "accepted: " << (c.controller ? c.controller : c.clip);
        } catch (const ContentJson::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace Engine
