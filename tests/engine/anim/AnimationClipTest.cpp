/*
 * Reads clips and controllers from JSON text written in the tests and checks what comes out. The
 * curve tests sample a track between, at and beyond its keys, both looping and as a one-shot, and
 * compare precomputed segments with slopes worked out from the keys. The last two tests feed in
 * broken texts and expect each to be refused with its path, the expectation and, for many, the
 * text that was found.
 */
#include "engine/anim/AnimationContent.h"
#include "engine/json/ContentFaults.h"
#include "engine/json/JsonReader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// The document name given here is the one the clip fault test hands to ExpectFaults, so the two
// must change together.
AnimationClip Clip(const char* text) {
    return AnimationContent::ReadClip(JsonNode(*JsonDocument::Parse(text, "clip.json")), "clip");
}

TEST(AnimationClipTest, CurvesPassThroughTheirKeysWithoutOvershootingAPeak) {
    for (bool loop : {false, true}) {
        // The second key is a peak: 1 at time 0.3 between 0 and 0.2. A slope taken straight from
        // its neighbours would be (0.2 - 0) / (0.5 - 0) = 0.4 there and would carry the curve
        // above 1. The third key is a dip and tests the same thing downwards.
        AnimationClip clip = Clip(R"({"length": 2, "bones": {"Hips": {"position":
            [[0, [0, 0, 0]], [0.3, [0, 1, 0]], [0.5, [0, 0.2, 0]], [1.5, [0, 0.6, 0]]]}}})");
        // The text has no loop member, so the flag is set after reading and sampling has to follow
        // the field as it stands now.
        clip.loop = loop;
        const BoneTrack& track = clip.tracks[0];
        for (const AnimationKey& key : track.position) {
            EXPECT_NEAR(clip.SamplePosition(track, key.time).y, key.value.y, 1e-5) << key.time;
        }
        // The samples run on past the last key at 1.5, so the looping pass also covers the way
        // from 0.6 back to the first key's 0 at time 2. The bounds are the lowest and highest key
        // values, widened a little for rounding.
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
    // Two whole passes of length 1 are taken off: 2.25 - 2 = 0.25.
    EXPECT_NEAR(clip.LocalTime(2.25), 0.25, 1e-6);
    // between 0.6 and 1.2 (the first key of the next loop) the curve turns back towards 10
    const glm::quat atEnd = clip.SampleRotation(track, 0.999f);
    // Time 0 lies before the first key. In a loop it is the same moment as time 1, which is (1 -
    // 0.6) / (1.2 - 0.6), or two thirds, of the way from 50 degrees back to 10.
    const glm::quat atStart = clip.SampleRotation(track, 0.0f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(atEnd, atStart)), 1, 1e-4) << "the loop jumps at its seam";
    // Holding the first key, as a one-shot does, would give 10 degrees and fail here.
    EXPECT_GT(glm::degrees(glm::angle(atStart)), 10.5f);

    clip.loop = false;
    // A one-shot clamps its time to the length instead of wrapping it, and before the first key
    // and after the last it keeps their values.
    EXPECT_NEAR(clip.LocalTime(7), 1, 1e-6);
    EXPECT_NEAR(glm::degrees(glm::angle(clip.SampleRotation(track, 0))), 10, 1e-3);
    EXPECT_NEAR(glm::degrees(glm::angle(clip.SampleRotation(track, 1))), 50, 1e-3);
}

TEST(AnimationClipTest, PreparedSegmentsSampleExactlyAsTheKeysDoAndFollowAChangedLoopOrLength) {
    const char* bones =
        R"("bones": {"Hips": {"rotation": [[0, [0, -6, 0]], [0.2, [0, 0, 2]], [0.4, [0, 6, 0]],
        [0.6, [0, 0, -2]]], "position": [[0.1, [0, -0.035, 0]], [0.5, [0, 0.012, 0]]]}})";
    // Doubled braces are literal ones for fmt. The bones text goes in as an argument, so its own
    // braces are not read as format fields.
    auto read = [&](bool loop, float length) {
        return Clip(fmt::format(R"({{"length": {}, "loop": {}, {}}})", length, loop, bones).c_str());
    };
    struct Case {
        const char* name;
        bool loop;
        float length;
    };
    // The length moves the seam: the rotation's last stretch runs from 0.6 to 0.8 in the short
    // loop and from 0.6 to 1.2 in the longer one.
    const Case cases[] = {{"a loop", true, 0.8f}, {"a one-shot", false, 0.8f}, {"a longer loop", true, 1.2f}};
    for (const Case& c : cases) {
        const AnimationClip prepared = read(c.loop, c.length);
        AnimationClip raw = prepared; // without segments every sample works its slopes out
        for (BoneTrack& track : raw.tracks) {
            track.rotationSegments.clear();
            track.positionSegments.clear();
        }
        // In the first two cases only the loop flag differs, as the length is 0.8 already; the
        // third goes from a one-shot of 0.8 to a loop of 1.2. Segments used as they were prepared
        // would give wrong values near the ends.
        AnimationClip changed = read(!c.loop, 0.8f); // prepared for another loop and length
        changed.loop = c.loop;
        changed.length = c.length;
        for (float t = 0; t < c.length; t += 0.0125f) {
            const BoneTrack& track = prepared.tracks[0];
            const glm::quat rotation = prepared.SampleRotation(track, t);
            const glm::vec3 position = prepared.SamplePosition(track, t);
            // The comparison is exact, so both ways of sampling must do the same arithmetic to the
            // last bit. Each clip samples its own track because the segments are stored in the
            // track.
            EXPECT_EQ(rotation, raw.SampleRotation(raw.tracks[0], t)) << c.name << " " << t;
            EXPECT_EQ(position, raw.SamplePosition(raw.tracks[0], t)) << c.name << " " << t;
            EXPECT_EQ(rotation, changed.SampleRotation(changed.tracks[0], t)) << c.name << " " << t;
            EXPECT_EQ(position, changed.SamplePosition(changed.tracks[0], t)) << c.name << " " << t;
        }
    }
}

TEST(AnimationClipTest, MalformedClipsNameWhereAndWhat) {
    // Numbers in a path count from 0: rotation/1/0 is the time of the second rotation key. A key
    // at the very end of a loop is refused, as that moment is already time 0 of the next pass.
    // 1e999 is valid JSON but too large for a double.
    const Testing::ContentFault cases[] = {
        {R"({"length": 0, "bones": {}})", "/length", "a number from 0.01 to 600", "0"},
        {R"({"length": 1, "bones": {}, "loops": true})", "/loops", "a known member", "\"loops\""},
        {R"({"length": 1, "bones": {"Hips": {"rotation": [[0.5, [0, 0, 0]], [0.2, [0, 0, 0]]]}}})",
         "/bones/Hips/rotation/1/0", "a time after the time of the key before it", "0.2"},
        {R"({"length": 1, "loop": true, "bones": {"Hips": {"position": [[1, [0, 0, 0]]]}}})",
         "/bones/Hips/position/0/0", "a time before the end of a looping clip"},
        {R"({"length": 1, "bones": {"Hips": {"position": [[0.5, [0, 0]]]}}})", "/bones/Hips/position/0/1",
         "an array of 3 numbers"},
        {R"({"length": 1, "bones": {}, "events": [{"time": 2, "function": "OnAttack"}]})", "/events/0/time",
         "a number from 0 to 1", "2"},
        {R"({"length": 1e999, "bones": {}})", "/length", "a number within the range", "1e999"},
    };
    Testing::ExpectFaults(cases, "clip.json", [](const char* text) { Clip(text); });
}

TEST(AnimationClipTest, MalformedControllersNameWhereAndWhat) {
    // The lookup below knows this clip as "C" and returns null for other names, which is how "Run"
    // becomes a fault.
    const auto clip = std::make_shared<AnimationClip>(Clip(R"({"length": 1, "bones": {}})"));
    // The third text has two faults, a parameter of type float and an empty layer list. The
    // parameter is the one expected, so parameters have to be checked before layers.
    const Testing::ContentFault cases[] = {
        {R"({"layers": [{"name": "Base", "default": "Idle", "states": {"Idle": {"clip": "Run"}}}]})",
         "/layers/0/states/Idle/clip", "the name of a clip", "\"Run\""},
        {R"({"layers": [{"name": "Base", "default": "Walk", "states": {"Idle": {"clip": "C"}}}]})",
         "/layers/0/default", "the name of a state of this layer", "\"Walk\""},
        {R"({"parameters": {"isWalk": "float"}, "layers": []})", "/parameters/isWalk",
         "\"bool\" or \"trigger\"", "\"float\""},
        {R"({"layers": []})", "/layers", "a list of at least one element"},
        {R"({"layers": [{"name": "Base", "default": "Idle", "states": {"Idle": {"clip": "C"}},
            "transitions": [{"from": "Idle", "to": "Idle", "when": {"isWalk": true}}]}]})",
         "/layers/0/transitions/0/when/isWalk", "a condition on a parameter", "\"isWalk\""},
        {R"({"parameters": {"die": "trigger"}, "layers": [{"name": "Base", "default": "Idle",
            "states": {"Idle": {"clip": "C"}}, "anyState": [{"to": "Idle", "when": {"die": false}}]}]})",
         "/layers/0/anyState/0/when/die", "true: a trigger is tested for being set", "false"},
        {R"({"layers": [{"name": "Base", "default": "Idle", "states": {"Idle": {"clip": "C"}},
            "transitions": [{"from": "Idle", "to": "Idle"}]}]})",
         "/layers/0/transitions/0", "a condition (\"when\") or an \"exitTime\""},
        {R"({"layers": [{"name": "Base", "default": "Idle", "states": {"Idle": {"clip": "C", "sped": 2}}}]})",
         "/layers/0/states/Idle/sped", "a known member", "\"sped\""},
    };
    Testing::ExpectFaults(cases, "controller.json", [&](const char* text) {
        AnimationContent::ReadController(
            JsonNode(*JsonDocument::Parse(text, "controller.json")), "test",
            [&](const std::string& name) { return name == "C" ? clip : nullptr; });
    });
}

} // namespace
} // namespace Engine
