/*
 * Tests the animator's state machine and the poses it writes to the bones. A small controller is
 * driven through parameters and Play, the runtime is advanced in frames of 1/60 s, and the state
 * name, the parameters or the bones are read back. Parameters act when the next frame evaluates
 * the transitions, whereas Play changes the state at once. The frame counts depend on the clip
 * lengths and fade times in the tables below, so changing either means working the counts out
 * again.
 */
#include "AnimTestSupport.h"
#include "engine/anim/ParameterId.h"
#include "engine/core/Log.h"
#include "engine/scene/Euler.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Testing::AnimFixture;
using Testing::MakeController;

// The names must match those in the controller texts; a misspelt one still compiles and shows up
// only as a warning at run time.
constexpr std::int32_t kIsWalk = ParameterId("isWalk");
constexpr std::int32_t kIsAttack = ParameterId("isAttack");
constexpr std::int32_t kDie = ParameterId("die");
constexpr std::int32_t kArrowHit = ParameterId("arrowHit");
constexpr std::int32_t kFall = ParameterId("fall");

// Die and Flinch are half-second one-shots, while the others loop each second. Each clip moves
// either the hips or the arm, so a test can tell from the bone which clip is posing.
const std::map<std::string, std::string> kClips = {
    {"Idle",
     R"({"length": 1, "loop": true, "bones": {"Hips": {"position": [[0, [0, 0, 0]], [0.5, [0, 0.1, 0]]]}}})"},
    {"Walk", R"({"length": 1, "loop": true, "bones": {"Arm": {"rotation": [[0, [30, 0, 0]]]}}})"},
    {"Attack",
     R"({"length": 1, "loop": true, "bones": {"Arm": {"rotation": [[0, [0, 0, 0]], [0.5, [-90, 0, 0]]]}}})"},
    {"Die", R"({"length": 0.5, "bones": {"Hips": {"position": [[0, [0, 0, 0]], [0.5, [0, -0.5, 0]]]}}})"},
    {"Flinch", R"({"length": 0.5, "bones": {"Hips": {"rotation": [[0, [0, 0, 0]], [0.25, [-20, 0, 0]]]}}})"},
};

// Death has no way out, so only Play leaves it. GetUp plays the half-second flinch at speed 2 and
// so lasts 0.25 s. Only Walk tests fall, and Attack waits for the end of a loop before it returns
// to Idle.
const char* kController = R"({
  "humanoid": true,
  "parameters": {"isWalk": "bool", "isAttack": "bool", "die": "trigger", "arrowHit": "trigger", "fall": "trigger"},
  "layers": [{
    "name": "Base", "default": "Idle",
    "states": {"Idle": {"clip": "Idle"}, "Walk": {"clip": "Walk"}, "Attack": {"clip": "Attack"},
               "Death": {"clip": "Die"}, "Hit": {"clip": "Flinch"}, "GetUp": {"clip": "Flinch", "speed": 2}},
    "transitions": [
      {"from": "Idle", "to": "Walk", "when": {"isWalk": true}, "duration": 0},
      {"from": "Walk", "to": "GetUp", "when": {"fall": true}, "duration": 0},
      {"from": "Walk", "to": "Idle", "when": {"isWalk": false}, "duration": 0.2},
      {"from": "Idle", "to": "Attack", "when": {"isAttack": true}, "duration": 0},
      {"from": "Attack", "to": "Idle", "when": {"isAttack": false}, "exitTime": 1, "duration": 0},
      {"from": "Hit", "to": "Idle", "exitTime": 1, "duration": 0},
      {"from": "GetUp", "to": "Idle", "exitTime": 1, "duration": 0}
    ],
    "anyState": [
      {"to": "Death", "when": {"die": true}, "duration": 0},
      {"to": "Hit", "when": {"arrowHit": true}, "duration": 0, "notFrom": ["Death"]}
    ]
  }]
})";

struct AnimatorTest : ::testing::Test {
    AnimFixture fx;
    Animator& animator = fx.character.AddBehaviour<Animator>(MakeController(kClips, kController));

    std::string_view State() const { return animator.CurrentState().name; }
    // For a turn about x alone the quaternion's x is the sine of half the angle, so -0.707 gives
    // -90 degrees. With a turn about another axis mixed in, the result is no longer the pitch.
    float ArmPitch() const { return glm::degrees(2 * std::asin(fx.arm.LocalRotation().x)); }
};

TEST_F(AnimatorTest, ATriggerIsConsumedByTheOneTransitionItCauses) {
    animator.SetTrigger(kArrowHit);
    // Setting it twice leaves one pending trigger, not two.
    animator.SetTrigger(kArrowHit);
    fx.Frames(1);
    EXPECT_EQ(State(), "Hit");
    EXPECT_FALSE(animator.GetBool(kArrowHit));
    fx.Frames(40); // the half-second flinch ends and does not start again
    EXPECT_EQ(State(), "Idle");
    fx.Frames(30);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatTestsIt) {
    animator.SetTrigger(kFall); // only the walk leaves on it
    fx.Frames(5);
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator.GetBool(kFall));
    animator.SetBool(kIsWalk, true);
    // Two frames leave room for Idle to Walk and then Walk to GetUp; the trigger stays set until a
    // state that tests it is current.
    fx.Frames(2);
    EXPECT_EQ(State(), "GetUp");
    EXPECT_FALSE(animator.GetBool(kFall));
}

TEST_F(AnimatorTest, AStateThatRefusesAnAnyStateTransitionSpendsItsTrigger) {
    animator.SetTrigger(kDie);
    fx.Frames(1);
    ASSERT_EQ(State(), "Death");
    animator.SetTrigger(kArrowHit); // the flinch is never taken from the death
    animator.SetTrigger(kDie);      // nor the death restarted
    fx.Frames(10);
    EXPECT_EQ(State(), "Death");
    EXPECT_FALSE(animator.GetBool(kArrowHit));
    EXPECT_FALSE(animator.GetBool(kDie));
    // Play leaves the death, so a trigger still pending would now be taken by the any-state
    // transitions, which accept Idle as a source.
    animator.Play("Idle");
    fx.Frames(10);
    EXPECT_EQ(State(), "Idle") << "a spent trigger fired later";
}

TEST_F(AnimatorTest, BooleanConditionsChooseTheState) {
    animator.SetBool(kIsWalk, true);
    fx.Frames(1);
    EXPECT_EQ(State(), "Walk");
    fx.Frames(1);
    EXPECT_NEAR(ArmPitch(), 30, 0.01);
    animator.SetBool(kIsWalk, false);
    fx.Frames(1);
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator.IsInTransition());
    fx.Frames(5); // partway through the 0.2 s cross-fade the arm is between the two poses
    EXPECT_GT(ArmPitch(), 1);
    EXPECT_LT(ArmPitch(), 29);
    // Five frames and ten make 0.25 s, past the end of the 0.2 s fade.
    fx.Frames(10);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(ArmPitch(), 0, 0.01);
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateAndDoNotRestartTheirOwn) {
    for (std::int32_t setUp : {kIsWalk, kIsAttack}) {
        animator.Play("Idle");
        animator.SetBool(setUp, true);
        fx.Frames(3);
        ASSERT_NE(State(), "Idle");
        animator.SetTrigger(kDie);
        fx.Frames(1);
        EXPECT_EQ(State(), "Death");
        // Cleared so that the next pass starts from Idle with only its own boolean set.
        animator.SetBool(setUp, false);
    }
    // Six frames are 0.1 s of the half-second clip, so its time is still rising and a restart
    // would show as a drop.
    fx.Frames(6);
    const double before = animator.CurrentState().normalizedTime;
    animator.SetTrigger(kDie);
    fx.Frames(1);
    EXPECT_EQ(State(), "Death");
    EXPECT_GT(animator.CurrentState().normalizedTime, before) << "the death restarted";
}

TEST_F(AnimatorTest, AnExitTimeOnALoopWaitsForTheEndOfTheLoop) {
    animator.SetBool(kIsAttack, true);
    fx.Frames(1);
    ASSERT_EQ(State(), "Attack");
    fx.Frames(18); // 0.3 of the swing
    animator.SetBool(kIsAttack, false);
    // 18 + 30 frames bring the swing to about 0.8 of its loop, and the 14 below to about 1.03,
    // just past the exit time of 1.
    fx.Frames(30);
    EXPECT_EQ(State(), "Attack") << "the swing is cut short";
    fx.Frames(14);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsToAStateByNameAndItsExitTimeLeadsOn) {
    animator.Play("GetUp", 0, 0.5f);
    EXPECT_EQ(State(), "GetUp");
    EXPECT_DOUBLE_EQ(animator.CurrentState().normalizedTime, 0.5);
    fx.Frames(8); // at speed 2 the remaining half of 0.5 s takes 0.125 s
    EXPECT_EQ(State(), "Idle");

    LogCapture log;
    animator.Play("Dance");
    // An unknown state and a missing layer each leave the current state alone and log a warning.
    animator.Play("Idle", 3);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Dance\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "layer 3"), 1);
}

TEST_F(AnimatorTest, ADisabledAnimatorNeitherAdvancesNorPoses) {
    animator.SetBool(kIsWalk, true);
    fx.Frames(2);
    animator.SetEnabled(false);
    const double time = animator.CurrentState().normalizedTime;
    // Set to identity by hand: had the animator gone on posing, the arm would be back at Walk's 30
    // degrees.
    fx.arm.SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Kept while the animator is disabled and taken by the first frame after enabling.
    animator.SetTrigger(kDie);
    fx.Frames(20);
    EXPECT_EQ(State(), "Walk");
    EXPECT_DOUBLE_EQ(animator.CurrentState().normalizedTime, time);
    EXPECT_NEAR(ArmPitch(), 0, 1e-4) << "a disabled animator posed the bones";
    animator.SetEnabled(true);
    fx.Frames(1);
    EXPECT_EQ(State(), "Death");
}

TEST_F(AnimatorTest, ClipsMoveBonesFromTheirRestPose) {
    fx.hips.SetLocalPosition({0, 1, 0});
    fx.arm.SetLocalRotation(FromEuler({0, 90, 0}));
    // Makes the transforms just set the rest pose that the clips are laid over.
    animator.Rebind();
    animator.motionScale = 2;
    fx.Frames(30); // Idle at 0.5 s: the hips 0.1 up, twice over
    EXPECT_NEAR(fx.hips.LocalPosition().y, 1.2f, 1e-3);
    animator.SetBool(kIsWalk, true);
    fx.Frames(2);
    // Rest first, then the clip: the 30 degrees turn about the arm's own x axis as left by the 90
    // about y. Swapped, the product is another rotation.
    const glm::quat expected = FromEuler({0, 90, 0}) * FromEuler({30, 0, 0});
    EXPECT_NEAR(std::abs(glm::dot(fx.arm.LocalRotation(), expected)), 1, 1e-5);
}

TEST_F(AnimatorTest, CullingModesDecideWhatAnUnseenAnimatorDoes) {
    animator.SetVisible(false);
    animator.cullingMode = Animator::CullingMode::CullCompletely;
    fx.Frames(10);
    EXPECT_DOUBLE_EQ(animator.CurrentState().normalizedTime, 0);

    animator.cullingMode = Animator::CullingMode::CullUpdateTransforms;
    fx.hips.SetLocalPosition({0, 0, 0});
    // In this mode states and time go on but the bones stay untouched, so Walk is entered while
    // the arm remains at 0.
    animator.SetBool(kIsWalk, true);
    fx.Frames(10);
    EXPECT_EQ(State(), "Walk");
    EXPECT_NEAR(ArmPitch(), 0, 1e-4) << "unseen bones were posed";

    animator.SetVisible(true);
    // One visible frame is enough to pose the bones from the state reached unseen.
    fx.Frames(1);
    EXPECT_NEAR(ArmPitch(), 30, 0.01);
    EXPECT_EQ(Animator::CullingModeName(Animator::CullingMode::AlwaysAnimate), "AlwaysAnimate");
}

TEST_F(AnimatorTest, TheHumanoidLookupFindsTheHipsOfAHumanoidOnly) {
    EXPECT_TRUE(animator.IsHuman());
    EXPECT_EQ(animator.GetBoneTransform(HumanBone::Hips), &fx.hips);
    EXPECT_EQ(animator.GetBoneTransform(HumanBone::Head), nullptr);
    SceneObject& horse = fx.runtime.Scenes().CreateObject("Horse");
    // The horse has an object named Hips as well, so the null below comes from its controller not
    // being humanoid.
    fx.runtime.Scenes().CreateObject("Hips", &horse);
    auto& generic = horse.AddBehaviour<Animator>(MakeController(
        kClips,
        R"({"layers": [{"name": "Base", "default": "Idle", "states": {"Idle": {"clip": "Idle"}}}]})"));
    EXPECT_FALSE(generic.IsHuman());
    EXPECT_EQ(generic.GetBoneTransform(HumanBone::Hips), nullptr);
}

TEST_F(AnimatorTest, AMountMirrorsItsRidersParameters) {
    SceneObject& horse = fx.runtime.Scenes().CreateObject("Horse");
    fx.runtime.Scenes().CreateObject("Arm", &fx.runtime.Scenes().CreateObject("Hips", &horse));
    // This controller knows only isWalk and die, so the rider's isAttack has no counterpart here
    // and must be dropped without a warning.
    auto& mount = horse.AddBehaviour<Animator>(MakeController(kClips, R"({
      "parameters": {"isWalk": "bool", "die": "trigger"},
      "layers": [{"name": "Base", "default": "Idle",
        "states": {"Idle": {"clip": "Idle"}, "Walk": {"clip": "Walk"}, "Death": {"clip": "Die"}},
        "transitions": [{"from": "Idle", "to": "Walk", "when": {"isWalk": true}},
                        {"from": "Walk", "to": "Idle", "when": {"isWalk": false}}],
        "anyState": [{"to": "Death", "when": {"die": true}}]}]})"));
    animator.SetBool(kIsWalk, true);
    LogCapture log;
    // Linking copies the booleans already set, and later changes are passed on as they are made.
    animator.SetMirror(&mount);
    EXPECT_TRUE(mount.GetBool(kIsWalk)) << "the mount did not take the rider's booleans";
    fx.Frames(2);
    EXPECT_EQ(mount.CurrentState().name, "Walk");
    animator.SetBool(kIsAttack, true); // the horse has no such parameter: nothing to say
    animator.SetTrigger(kDie);
    fx.Frames(1);
    EXPECT_EQ(State(), "Death");
    EXPECT_EQ(mount.CurrentState().name, "Death");
    EXPECT_TRUE(log.Entries().empty());

    // Unlinking leaves the mount's values as they were; it just stops hearing of changes.
    animator.SetMirror(nullptr);
    animator.SetBool(kIsWalk, false);
    EXPECT_TRUE(mount.GetBool(kIsWalk));
}

TEST_F(AnimatorTest, AHigherLayerOverridesOnlyItsOwnBonesByItsWeight) {
    SceneObject& bard = fx.runtime.Scenes().CreateObject("Bard");
    SceneObject& hips = fx.runtime.Scenes().CreateObject("Hips", &bard);
    SceneObject& arm = fx.runtime.Scenes().CreateObject("Arm", &hips);
    auto& layered = bard.AddBehaviour<Animator>(MakeController(kClips, R"({"layers": [
        {"name": "Base", "default": "Idle", "states": {"Idle": {"clip": "Idle"}}},
        {"name": "Arms", "weight": 0.5, "default": "Swing", "states": {"Swing": {"clip": "Attack"}}}]})"));
    fx.Frames(15);                  // the base's idle lifts the hips; it has no curve for the arm
    // Half of the one-second clip is its key at -90. At weight 0.5, over a base that leaves the
    // arm at 0, that gives -45; the tolerance covers the one frame that follows.
    layered.Play("Swing", 1, 0.5f); // the arm at -90 on the arms layer
    fx.Frames(1);
    EXPECT_EQ(layered.CurrentState(1).name, "Swing");
    EXPECT_EQ(layered.CurrentState(0).name, "Idle");
    EXPECT_NEAR(glm::degrees(2 * std::asin(arm.LocalRotation().x)), -45, 1.5) << "half of the way to -90";
    EXPECT_GT(hips.LocalPosition().y, 0.05f) << "the arms layer held the hips it has no curve for";
    // At weight 0 the layer adds nothing, and the arm returns to its rest pose because the base
    // has no curve for it.
    layered.SetLayerWeight(1, 0);
    fx.Frames(1);
    EXPECT_NEAR(glm::degrees(2 * std::asin(arm.LocalRotation().x)), 0, 0.01);
}

TEST_F(AnimatorTest, TheFramePosesAfterTheUpdateAndBeforeTheAfterUpdateCallbacks) {
    // Records the arm as each callback sees it. In the first frame Update must still find the
    // identity while LateUpdate finds Walk's 30 degrees, which places the posing between the two.
    struct Watcher : Behaviour {
        explicit Watcher(SceneObject& arm) : arm(arm) {}
        void Update() override { inUpdate = arm.LocalRotation(); }
        void LateUpdate() override { inLateUpdate = arm.LocalRotation(); }
        SceneObject& arm;
        glm::quat inUpdate{1, 0, 0, 0}, inLateUpdate{1, 0, 0, 0};
    };
    auto& watcher = fx.character.AddBehaviour<Watcher>(fx.arm);
    animator.SetBool(kIsWalk, true);
    fx.Frames(1);
    EXPECT_NEAR(watcher.inUpdate.w, 1, 1e-6) << "posed before the update";
    EXPECT_NEAR(std::abs(glm::dot(watcher.inLateUpdate, FromEuler({30, 0, 0}))), 1, 1e-5);
}

TEST_F(AnimatorTest, AnUnknownParameterIsReportedOnce) {
    LogCapture log;
    animator.SetBool(ParameterId("playMusic"), true);
    // Three calls name two unknown parameters and give two warnings: one for playMusic despite its
    // second use, and one for reset.
    animator.SetBool(ParameterId("playMusic"), false);
    animator.SetTrigger(ParameterId("reset"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "has no"), 2);
}

} // namespace
} // namespace Engine
