/*
 * Checks the shipped animation files against what the tests list as required: parameter and state
 * names, blow events, poses that meet the ground, and known bone names. The libraries are loaded
 * once and shared by the tests, which only read them. Poses are computed straight from a skeleton
 * and a clip, without a scene or an animator, by laying the sampled tracks over the rest pose.
 */
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/ParameterId.h"
#include "engine/json/ContentFaults.h"
#include "engine/render/CharacterModel.h"
#include "engine/render/CharacterVariant.h"
#include "engine/scene/Euler.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Engine {
namespace {

const std::filesystem::path kContent(SLINGSHOT_CONTENT_DIR);

struct ShippedContent : ::testing::Test {
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(Testing::Loaded(library.Load(kContent / "anim")));
        ASSERT_TRUE(Testing::Loaded(characters.Load(kContent / "render/characters.json")));
    }
    static AnimationLibrary library;
    static CharacterLibrary characters;

    // A missing clip records a failure and yields an empty one, so the caller can go on with a
    // valid reference. A found clip is returned by reference after the local handle is gone, so it
    // relies on the library holding it.
    static const AnimationClip& Clip(const std::string& name) {
        const auto clip = library.FindClip(name);
        EXPECT_NE(clip, nullptr) << name;
        static const AnimationClip kEmpty;
        return clip ? *clip : kEmpty;
    }
};
AnimationLibrary ShippedContent::library;
CharacterLibrary ShippedContent::characters;

TEST_F(ShippedContent, EveryCharacterControllerTakesTheGamesParametersAndStates) {
    const char* parameters[] = {"isWalk", "isAttack", "playMusic", "die", "arrowHit", "fall", "reset"};
    for (const char* name : {"Soldier", "Archer", "Bard", "Horseman", "Horse"}) {
        const auto controller = library.FindController(name);
        ASSERT_NE(controller, nullptr) << name;
        // Each controller listed must know all seven names, playMusic included, although only Bard
        // is required to have a PlayMusic state. A negative index means the name is absent.
        for (const char* parameter : parameters) {
            EXPECT_GE(controller->FindParameter(ParameterId(parameter)), 0) << name << " lacks " << parameter;
        }
        for (const char* state : {"Idle", "Walk", "Attack", "Death", "ArrowHit", "Reset"}) {
            EXPECT_GE(controller->layers[0].FindState(ParameterId(state)), 0) << name << " lacks " << state;
        }
        EXPECT_EQ(controller->humanoid, std::string(name) != "Horse") << name;
    }
    EXPECT_GE(library.FindController("Bard")->layers[0].FindState(ParameterId("PlayMusic")), 0);
    const auto ragdoll = library.FindController("Ragdoll");
    ASSERT_NE(ragdoll, nullptr);
    for (const char* state : {"Protective", "GetUpOfBack", "GetUpOfFront"}) {
        EXPECT_GE(ragdoll->layers[0].FindState(ParameterId(state)), 0) << state;
    }
}

TEST_F(ShippedContent, AttackClipsFireTheirBlowOnceALoop) {
    const std::pair<const char*, const char*> attacks[] = {
        {"MeleeAttack", "OnSwordAttack"}, {"BowShot", "OnAttack"}, {"LanceThrust", "OnAttack"}};
    for (const auto& [name, function] : attacks) {
        const AnimationClip& clip = Clip(name);
        EXPECT_TRUE(clip.loop) << name;
        int blows = 0;
        // Three lengths cover three loops, so the blow must be counted three times; the comparison
        // adds 0 or 1 per event.
        clip.EventsBetween(0, clip.length * 3,
                           [&](const AnimationEventDef& event) { blows += event.function == function; });
        EXPECT_EQ(blows, 3) << name;
    }
}

// Where the lowest point of each bone's segment ends up, relative to the ground, with `clip`
// sampled at `t` on the rest skeleton of `variant`.
struct Posed {
    float lowest = 1e9f;
    float hipsHeight = 0;
};

// Starts from the rest pose and adds each track to its bone. Both arrays run parallel to
// skeleton.bones, so the index found for a track fits them too. Tracks for bones the skeleton
// lacks are skipped silently; the last test is the one that catches a misspelt bone.
Posed Pose(const Skeleton& skeleton, const AnimationClip& clip, float t) {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    for (const SkeletonBone& bone : skeleton.bones) {
        positions.push_back(bone.localPosition);
        rotations.push_back(bone.localRotation);
    }
    for (const BoneTrack& track : clip.tracks) {
        const int bone = skeleton.Find(track.bone);
        if (bone >= 0) {
            // Multiplying on the right applies the clip's turn in the bone's own rested frame.
            rotations[static_cast<std::size_t>(bone)] *= clip.SampleRotation(track, t);
            positions[static_cast<std::size_t>(bone)] += clip.SamplePosition(track, t);
        }
    }
    std::vector<glm::mat4> model;
    skeleton.ModelMatrices(positions, rotations, model);
    Posed posed;
    for (const glm::mat4& m : model) {
        // Column 3 is the translation, so heights are those of bone origins. The hips height below
        // relies on the hips being bone 0.
        posed.lowest = std::min(posed.lowest, m[3].y);
    }
    posed.hipsHeight = model[0][3].y;
    return posed;
}

const BoneTrack& HipsTrack(const AnimationClip& clip) {
    const auto it = std::find_if(clip.tracks.begin(), clip.tracks.end(),
                                 [](const BoneTrack& track) { return track.bone == "Hips"; });
    EXPECT_NE(it, clip.tracks.end()) << clip.name;
    static const BoneTrack kNone;
    return it == clip.tracks.end() ? kNone : *it;
}

TEST_F(ShippedContent, LyingPosesRestOnTheGroundAndGetUpsStartWhereFallsEnd) {
    const Skeleton skeleton = CharacterModel::HumanoidSkeleton(1);
    for (const char* name : {"Death", "Fall"}) {
        const AnimationClip& clip = Clip(name);
        const Posed end = Pose(skeleton, clip, clip.length);
        EXPECT_LT(end.hipsHeight, 0.3f) << name << " does not end on the ground";
        EXPECT_GT(end.lowest, 0.0f) << name << " sinks into the ground";
        // On the way down a bone may dip by up to 0.08; the final pose alone must stay wholly
        // above the ground.
        for (float t = 0; t <= clip.length; t += 0.05f) {
            EXPECT_GT(Pose(skeleton, clip, t).lowest, -0.08f) << name << " at " << t;
        }
    }
    const std::pair<const char*, const char*> continuations[] = {{"Death", "GetUpOfBack"},
                                                                 {"Fall", "GetUpOfFront"}};
    for (const auto& [lying, getUp] : continuations) {
        const BoneTrack& end = HipsTrack(Clip(lying));
        const BoneTrack& start = HipsTrack(Clip(getUp));
        const glm::quat a = Clip(lying).SampleRotation(end, Clip(lying).length);
        const glm::quat b = Clip(getUp).SampleRotation(start, 0);
        // The product is the turn still left between the two poses, so the get-up may start at
        // most 20 degrees off.
        EXPECT_LT(glm::degrees(glm::angle(glm::inverse(a) * b)), 20.f) << lying << " to " << getUp;
        // Time 10 is meant to read the held last pose, which requires the lying clip to be a
        // one-shot no longer than 10 seconds.
        EXPECT_NEAR(Pose(skeleton, Clip(getUp), 0).hipsHeight, Pose(skeleton, Clip(lying), 10).hipsHeight,
                    0.05f);
        EXPECT_NEAR(Pose(skeleton, Clip(getUp), Clip(getUp).length).hipsHeight,
                    skeleton.bones[0].localPosition.y, 0.01f)
            << getUp << " does not end standing";
    }
}

TEST_F(ShippedContent, ClipsNameOnlyBonesOfTheShippedModels) {
    const CharacterVariant* horseman = characters.Find("horseman");
    ASSERT_NE(horseman, nullptr);
    // One skeleton serves for every clip, so the horseman's has to contain the bones of riders and
    // horses alike.
    const Skeleton skeleton = CharacterModel::Build(*horseman).skeleton;
    for (const auto& [name, clip] : library.Clips()) {
        for (const BoneTrack& track : clip->tracks) {
            EXPECT_GE(skeleton.Find(track.bone), 0) << name << " moves the unknown bone " << track.bone;
        }
    }
}

} // namespace
} // namespace Engine
