/*
 * Runs Animators on the shipped controllers and checks by state name where their parameters lead
 * them. Make loads the content, builds the bone objects and adds the Animator; Seconds then steps
 * the runtime, which is what moves transitions and clips along. A test is therefore a timeline:
 * set a flag or trigger, run for a while, read CurrentState. The waits rest on the timing in the
 * content, so retiming a clip or a transition can fail a test with no change in code.
 */
#include "AnimTestSupport.h"
#include "engine/anim/ParameterId.h"
#include "engine/core/Log.h"
#include "engine/json/ContentFaults.h"
#include "engine/render/CharacterModel.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The spelling has to match the parameter names in the controllers; the compiler cannot check
// that.
constexpr std::int32_t kIsWalk = ParameterId("isWalk");
constexpr std::int32_t kIsAttack = ParameterId("isAttack");
constexpr std::int32_t kPlayMusic = ParameterId("playMusic");
constexpr std::int32_t kDie = ParameterId("die");
constexpr std::int32_t kArrowHit = ParameterId("arrowHit");
constexpr std::int32_t kFall = ParameterId("fall");
constexpr std::int32_t kReset = ParameterId("reset");

// A character of the shipped content: the humanoid's bone objects under a root, an animator with
// a shipped controller and a receiver of the blows.
struct ShippedControllerTest : ::testing::Test {
    Runtime runtime;
    // Members are initialised in the order they are declared, so runtime has to stay above the two
    // references taken from it.
    AnimationWorld& world = AnimationWorld::Install(runtime);
    SceneObject& root = runtime.Scenes().CreateObject("Character");

    Animator& Make(const std::string& controller) {
        std::string error;
        EXPECT_TRUE(Testing::Loaded(world.LoadContent(SLINGSHOT_CONTENT_DIR)));
        std::vector<SceneObject*> bones;
        for (const SkeletonBone& bone : CharacterModel::HumanoidSkeleton(1).bones) {
            // A negative parent index hangs the bone on root. Any other parent must come earlier
            // in the skeleton's list, because bones holds just those created so far.
            SceneObject* parent = bone.parent >= 0 ? bones[static_cast<std::size_t>(bone.parent)] : &root;
            bones.push_back(&runtime.Scenes().CreateObject(bone.name, parent));
            bones.back()->SetLocalPosition(bone.localPosition);
        }
        return root.AddBehaviour<Animator>(world.Library().FindController(controller));
    }
    // Runs whole frames, so the time is rounded up: 0.5 s is 30 frames, or one more when the float
    // sum falls just short.
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60) {
            runtime.Frame(1.f / 60, 1.f / 60, false);
        }
    }
};

TEST_F(ShippedControllerTest, ASoldierFollowsWhatTheAttackCycleAndTheAiSet) {
    Animator& animator = Make("Soldier");
    auto& blows = root.AddBehaviour<Testing::EventLog>(std::vector<std::string>{"OnSwordAttack"});
    LogCapture log;
    const auto state = [&] { return std::string(animator.CurrentState().name); };

    animator.SetBool(kIsWalk, true); // pursuit
    Seconds(0.5f);
    EXPECT_EQ(state(), "Walk");
    animator.SetBool(kIsAttack, true); // in reach: the walk flag stays set
    // The wait has to cover exactly three OnSwordAttack events, so it changes together with the
    // count below.
    Seconds(3.3f);
    EXPECT_EQ(state(), "Attack");
    EXPECT_EQ(blows.calls.size(), 3u) << "one blow per swing";
    // Both flags stay set through the flinch, so the controller must prefer Attack to Walk on the
    // way back.
    animator.SetTrigger(kArrowHit);
    Seconds(0.2f);
    EXPECT_EQ(state(), "ArrowHit");
    Seconds(0.6f);
    EXPECT_EQ(state(), "Attack") << "back to the fight after the flinch";
    animator.SetBool(kIsAttack, false); // a change of state stops both
    animator.SetBool(kIsWalk, false);
    Seconds(0.5f);
    EXPECT_EQ(state(), "Idle");
    animator.SetTrigger(kFall);
    Seconds(1.5f);
    EXPECT_EQ(state(), "GetUpOfFront");
    Seconds(2.f);
    EXPECT_EQ(state(), "Idle");
    animator.SetTrigger(kDie);
    Seconds(0.2f);
    EXPECT_EQ(state(), "Death");
    animator.SetTrigger(kArrowHit);
    animator.SetTrigger(kFall);
    Seconds(2.f);
    EXPECT_EQ(state(), "Death") << "a dead body does not flinch or fall";
    animator.SetTrigger(kReset);
    Seconds(1.f);
    EXPECT_EQ(state(), "Idle");
    // The message is evaluated on failure alone, so front() is not called on an empty log.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
}

TEST_F(ShippedControllerTest, ABardPlaysMusicAndWalksOnWhenItStops) {
    Animator& animator = Make("Bard");
    animator.SetBool(kIsWalk, true);
    Seconds(0.5f);
    animator.SetBool(kIsWalk, false);
    animator.SetBool(kPlayMusic, true);
    Seconds(0.5f);
    EXPECT_EQ(animator.CurrentState().name, "PlayMusic");
    animator.SetBool(kPlayMusic, false);
    animator.SetBool(kIsWalk, true);
    Seconds(0.5f);
    EXPECT_EQ(animator.CurrentState().name, "Walk");
}

TEST_F(ShippedControllerTest, ARagDollCurlsUpAndStandsIntoTheIdle) {
    Animator& animator = Make("Ragdoll");
    // No frame has run yet: Protective must be the current state as soon as Make returns.
    EXPECT_EQ(animator.CurrentState().name, "Protective");
    EXPECT_NE(animator.GetBoneTransform(HumanBone::Hips), nullptr);
    Seconds(0.5f);
    animator.Play("GetUpOfBack", 0);
    Seconds(2.3f);
    EXPECT_EQ(animator.CurrentState().name, "Idle");
}

TEST_F(ShippedControllerTest, AnAnimatorNamedInContentFindsItsControllerWhenItWakes) {
    std::string error;
    ASSERT_TRUE(Testing::Loaded(world.LoadContent(SLINGSHOT_CONTENT_DIR)));
    // The name is resolved while the behaviour is added, so the content must be loaded before.
    EXPECT_EQ(root.AddBehaviour<Animator>(std::string("Archer")).Controller()->name, "Archer");
    LogCapture log;
    SceneObject& other = runtime.Scenes().CreateObject("Other");
    EXPECT_EQ(other.AddBehaviour<Animator>(std::string("Archr")).Controller(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "there is no animator controller \"Archr\""), 1);
    runtime.Frame(1.f / 60, 1.f / 60, false); // an animator without a controller does nothing
}

} // namespace
} // namespace Engine
