/*
 * Drives two rag-doll behaviours and the wrapper in front of them through a real runtime with
 * physics and animation, then reads the outcome from bodies, joints, the animator and bone
 * transforms. A test hangs bone objects under an inactive root, attaches behaviours and fills
 * their public fields, and only then activates the root, because that is when the bone tables are
 * turned into bodies. After that it requests states and steps fixed frames, as some changes show
 * at the request itself and others only a frame or more later.
 */
#include "game/views/CharacterRagdoll.h"

#include "engine/Runtime.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CharacterModel.h"
#include "engine/scene/Euler.h"
#include "engine/scene/SceneObject.h"
#include "game/views/CharacterRagdoll2.h"
#include "game/views/CharacterRagdollWrapper.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace Client {
namespace {

constexpr int kPuppetLayer = 8;
constexpr float kDt = 1.0f / 60;

RagdollBone Bone(const char* name, const char* parent, RagdollBone::Shape shape, const glm::vec3& center) {
    RagdollBone bone;
    bone.bone = name;
    bone.parent = parent;
    bone.shape = shape;
    bone.center = center;
    return bone;
}

// Hips has an empty parent and so starts the chain without a joint, while the other two name Hips
// and are joined to it. Tests count on exactly these three entries.
std::vector<RagdollBone> Bones() {
    return {Bone("Hips", "", RagdollBone::Shape::Box, {0, 0, 0}),
            Bone("Chest", "Hips", RagdollBone::Shape::Box, {0, 0.1f, 0}),
            Bone("LeftUpperLeg", "Hips", RagdollBone::Shape::Capsule, {0, -0.17f, 0})};
}

/// A humanoid's bone objects under a root on the puppet layer, over a ground, with the shipped
/// animation content, as the character renderer makes them.
class RagdollTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing the table and then enabling one pair lets puppet bones meet layer 0 but not one
        // another, so the overlapping parts of a body don't push themselves apart.
        settings.collides.fill(0);
        settings.SetCollides(0, kPuppetLayer, true);
        Engine::PhysicsWorld::Install(runtime, settings);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to look up
        // a controller in content that didn't load.
        ASSERT_TRUE(animation.LoadContent(SLINGSHOT_CONTENT_DIR).Ok());
        Engine::SceneObject& ground = runtime.Scenes().CreateObject("Ground");
        // The centre lies half the box's height of 1 below zero, which puts the top face at y = 0.
        ground.SetPosition({0, -0.5f, 0});
        ground.AddBehaviour<Engine::Collider>().SetBox({50, 1, 50});
    }
    void TearDown() override { runtime.Shutdown(); }

    Engine::SceneObject& Body(const char* name, const glm::vec3& position) {
        // Asleep until the test has attached and filled its views, as a template's instance is.
        Engine::SceneObject& root = runtime.Scenes().CreateObject(name);
        root.SetActive(false);
        root.SetLayer(kPuppetLayer);
        root.SetPosition(position);
        std::vector<Engine::SceneObject*> made;
        for (const Engine::SkeletonBone& bone : Engine::CharacterModel::HumanoidSkeleton(1).bones) {
            // The made list runs parallel to the skeleton's bones, so a parent index finds its
            // object directly. This needs the skeleton to list a parent before its children; a
            // negative index hangs the bone on the root.
            Engine::SceneObject* parent = bone.parent >= 0 ? made[std::size_t(bone.parent)] : &root;
            made.push_back(&runtime.Scenes().CreateObject(bone.name, parent));
            made.back()->SetLocalPosition(bone.localPosition);
        }
        return root;
    }
    // Call this while the root is still inactive: the bone table is filled after the behaviour is
    // added, and activation is what reads it.
    CharacterRagdoll& Ragdoll1(Engine::SceneObject& root) {
        root.AddBehaviour<Engine::Animator>(animation.Library().FindController("Ragdoll"));
        auto& ragdoll = root.AddBehaviour<CharacterRagdoll>();
        ragdoll.bones = Bones();
        return ragdoll;
    }
    // Needs no animator, since the pose to stand up into is given here. The pose holds one
    // rotation for each of the three blend names and one position for the single position name, so
    // the lists must change together. The glm constructor takes w first, which makes these
    // rotations the identity.
    CharacterRagdoll2& Ragdoll2(Engine::SceneObject& root) {
        auto& ragdoll = root.AddBehaviour<CharacterRagdoll2>();
        ragdoll.bones = Bones();
        ragdoll.blendBoneNames = {"Hips", "Chest", "LeftUpperLeg"};
        ragdoll.blendPositionNames = {"Hips"};
        ragdoll.state.rotations.assign(3, glm::quat(1, 0, 0, 0));
        ragdoll.state.positions = {{0, 0.78f, 0}};
        return ragdoll;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Frame(kDt, kDt, false);
    }
    // The bone must exist under the root, as the lookup is dereferenced at once. A bone that
    // exists but carries no body gives null.
    static Engine::Rigidbody* BodyOf(Engine::SceneObject& root, const std::string& bone) {
        return FindBone(root, bone)->GetBehaviour<Engine::Rigidbody>();
    }

    Engine::PhysicsSettings settings;
    Engine::Runtime runtime;
    // Must stay declared below the runtime: members are initialised in declaration order, and this
    // one installs itself into that runtime.
    Engine::AnimationWorld& animation = Engine::AnimationWorld::Install(runtime);
};

TEST_F(RagdollTest, TheBoneTableBuildsKinematicBodiesJoinedToTheirParentsOnTheBodysLayer) {
    Engine::SceneObject& root = Body("Unit", {0, 0, 0});
    CharacterRagdoll& ragdoll = Ragdoll1(root);
    root.SetActive(true);
    ASSERT_EQ(ragdoll.rbBones.size(), 3u);
    EXPECT_EQ(ragdoll.blendBones.size(), 3u);
    for (const char* bone : {"Hips", "Chest", "LeftUpperLeg"}) {
        Engine::Rigidbody* body = BodyOf(root, bone);
        ASSERT_NE(body, nullptr) << bone;
        EXPECT_TRUE(body->IsKinematic()) << bone;
        EXPECT_FALSE(body->DetectCollisions()) << bone;
        EXPECT_EQ(body->Object().Layer(), kPuppetLayer) << bone;
    }
    EXPECT_EQ(FindBone(root, "Hips")->GetBehaviour<Engine::Joint>(), nullptr);
    const Engine::Joint* chest = FindBone(root, "Chest")->GetBehaviour<Engine::Joint>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->ConnectedBody().Get(), BodyOf(root, "Hips"));
    // The forward marker is a child of the hips, so it turns with them and can tell which way they
    // lie.
    ASSERT_TRUE(ragdoll.hipsForward);
    EXPECT_EQ(ragdoll.hipsForward->Parent(), FindBone(root, "Hips"));
    EXPECT_EQ(ragdoll.GetState(), CharacterRagdoll::State::Animated);
}

TEST_F(RagdollTest, AMissingBoneIsNamedAndTheRestOfTheTableIsBuilt) {
    Engine::SceneObject& root = runtime.Scenes().CreateObject("Stump");
    root.SetActive(false);
    runtime.Scenes().CreateObject("Hips", &root);
    // The capture starts before activation because the table is built, and the missing bone
    // logged, inside SetActive.
    Engine::LogCapture log;
    auto& ragdoll = root.AddBehaviour<CharacterRagdoll>();
    ragdoll.bones = Bones();
    root.SetActive(true);
    // Only Hips exists under this root, so one of the three entries gets a body.
    EXPECT_EQ(ragdoll.rbBones.size(), 1u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "\"Stump\" has no bone \"Chest\""), 1);
}

TEST_F(RagdollTest, TheStatesSwitchBodiesAndAnimatorAndAStandUpRequestRestartsFromPreparation) {
    Engine::SceneObject& root = Body("Unit", {0, 2, 0});
    CharacterRagdoll& ragdoll = Ragdoll1(root);
    auto& wrapper = root.AddBehaviour<CharacterRagdollWrapper>();
    root.SetActive(true);
    Engine::Animator& animator = *root.GetBehaviour<Engine::Animator>();

    wrapper.SetSlingshotState();
    // The animator enters the requested state when a frame runs, not at the request.
    Frames(1);
    EXPECT_EQ(animator.CurrentState().name, "Protective");
    wrapper.SetStatePuppet();
    // Velocity comes after the puppet state because the bodies are kinematic until then.
    wrapper.SetVelocity({0, 0, 5});
    EXPECT_EQ(ragdoll.GetState(), CharacterRagdoll::State::Puppet);
    EXPECT_FALSE(animator.Enabled());
    EXPECT_FALSE(BodyOf(root, "Chest")->IsKinematic());
    EXPECT_FLOAT_EQ(wrapper.CheckSpeed(), 5);
    // Two seconds at a starting speed of 5 could cover 10 units without friction or drag; the
    // check below asks for just over 1.
    Frames(120);
    EXPECT_GT(wrapper.GetTrailPosition().z, 1) << "the hips flew off and the root stayed";
    EXPECT_NEAR(root.Position().z, 0, 1e-4f);

    wrapper.SetStateStandUp();
    EXPECT_EQ(ragdoll.GetState(), CharacterRagdoll::State::StandUp);
    // The first frame does the preparation and the second is already in the blend, which is
    // sub-state 1.
    Frames(2);
    EXPECT_EQ(ragdoll.SubState(), 1);
    EXPECT_TRUE(animator.Enabled());
    EXPECT_TRUE(BodyOf(root, "Chest")->IsKinematic());
    // Repeating the request during the blend goes back to sub-state 0, unlike the second rag-doll,
    // which ignores it.
    wrapper.SetStateStandUp();
    EXPECT_EQ(ragdoll.SubState(), 0);
    // 70 frames are about 1.17 s, enough for the restarted preparation and the whole blend.
    Frames(70);
    EXPECT_EQ(ragdoll.GetState(), CharacterRagdoll::State::Animated);
}

TEST_F(RagdollTest, TheWayTheHipsLieChoosesTheGetUpClipAndTheYaw) {
    struct Case {
        glm::vec3 hipsEuler; ///< Degrees.
        const char* clip;
        float yaw;
    };
    // Pitch -90 turns the forward axis to the sky, +90 to the ground; 0 leaves it horizontal,
    // which counts as facing down, with the up axis vertical and no yaw to take.
    const Case cases[] = {
        {{-90, 0, 0}, "GetUpOfBack", 0}, {{-90, 90, 0}, "GetUpOfBack", 90},
        {{-90, -135, 0}, "GetUpOfBack", -135},
        {{90, 0, 0}, "GetUpOfFront", 0}, {{90, 90, 0}, "GetUpOfFront", 90},
        {{0, 0, 0}, "GetUpOfFront", 0},
    };
    for (const Case& c : cases) {
        Engine::SceneObject& root = Body("Unit", {0, 0, 0});
        CharacterRagdoll& ragdoll = Ragdoll1(root);
        root.SetActive(true);
        ragdoll.SetStatePuppet();
        // The puppet state has switched the animator off, so it can't overwrite this rotation
        // before the stand-up request reads it.
        FindBone(root, "Hips")->SetRotation(Engine::FromEuler(c.hipsEuler));
        ragdoll.SetStateStandUp();
        runtime.Frame(kDt, kDt, false);
        Frames(1);
        EXPECT_EQ(root.GetBehaviour<Engine::Animator>()->CurrentState().name, c.clip)
            << c.hipsEuler.x << "," << c.hipsEuler.y;
        // The remainder folds the difference into -180 to 180, so equal headings written
        // differently match: a goal of 225 against -135 differs by 360, which folds to 0.
        EXPECT_NEAR(std::remainder(ragdoll.StandUpAngleGoal() - c.yaw, 360.0f), 0, 0.5f)
            << c.hipsEuler.x << "," << c.hipsEuler.y;
        runtime.Scenes().Destroy(root);
        Frames(1);
    }
}

TEST_F(RagdollTest, TheBlendGoesFromTheFallenPoseToTheAnimatedPoseAndEndsUpright) {
    Engine::SceneObject& root = Body("Unit", {0, 0, 0});
    CharacterRagdoll& ragdoll = Ragdoll1(root);
    root.SetActive(true);
    ragdoll.SetStatePuppet();
    Engine::SceneObject& leg = *FindBone(root, "LeftUpperLeg");
    const glm::quat fallen = Engine::FromEuler({0, 0, 70});
    // Tilting the root gives the blend something to undo, which the upright check at the end
    // relies on.
    root.SetRotation(Engine::FromEuler({0, 0, 80}));
    leg.SetLocalRotation(fallen);
    // Set after the root's tilt, because this is a world rotation and turning the parent later
    // would carry the hips away from it.
    FindBone(root, "Hips")->SetRotation(Engine::FromEuler({90, 30, 0}));
    ragdoll.SetStateStandUp();
    Frames(2); // preparation, then the first blend frame at t near 0
    EXPECT_LT(glm::angle(leg.LocalRotation() * glm::inverse(fallen)), glm::radians(5.f));
    Frames(30);
    // Multiplying by the inverse of the fallen rotation leaves just the turn made since the fall,
    // and its angle measures how far the leg has come.
    const float halfWay = glm::angle(leg.LocalRotation() * glm::inverse(fallen));
    EXPECT_GT(halfWay, glm::radians(3.f)) << "half way the leg is on its way to the clip's pose";
    // Together with the 2 and 30 frames before, this makes 63, just past the preparation and a
    // blend of one second.
    Frames(31);
    EXPECT_EQ(ragdoll.GetState(), CharacterRagdoll::State::Animated);
    EXPECT_GT(glm::angle(leg.LocalRotation() * glm::inverse(fallen)), halfWay);
    EXPECT_GT(glm::angle(leg.LocalRotation() * glm::inverse(fallen)), glm::radians(30.f))
        << "the leg left the fallen pose for the clip's";
    // The dot product of two unit vectors is 1 only when they point the same way, so the root's up
    // axis must be vertical again.
    EXPECT_NEAR(glm::dot(root.Up(), glm::vec3(0, 1, 0)), 1, 1e-3f);
    EXPECT_NEAR(std::remainder(Engine::ToEuler(root.Rotation()).y - ragdoll.StandUpAngleGoal(), 360.0f), 0,
                0.5f);
}

TEST_F(RagdollTest, TheSecondRagdollBlendsIntoItsPoseInOneSecondAndIgnoresASecondRequest) {
    Engine::SceneObject& root = Body("Unit", {0, 0, 0});
    CharacterRagdoll2& ragdoll = Ragdoll2(root);
    root.SetActive(true);
    Engine::SceneObject& hips = *FindBone(root, "Hips");
    ragdoll.SetStatePuppet();
    EXPECT_FALSE(BodyOf(root, "Chest")->IsKinematic());
    // The root is at the origin and unturned, so this local position is also the world position
    // expected as the root's goal below.
    hips.SetLocalPosition({1, 0.2f, 2});
    ragdoll.SetStateStandUp();
    // Here the bodies become kinematic at the request itself, before any frame has run.
    EXPECT_TRUE(BodyOf(root, "Chest")->IsKinematic());
    // No navigation mesh here: the root slides under the hips where they lie.
    EXPECT_NEAR(glm::distance(ragdoll.RootToPosition(), glm::vec3(1, 0.2f, 2)), 0, 1e-4f);
    Frames(30);
    ragdoll.SetStateStandUp(); // half way: ignored
    EXPECT_NEAR(glm::distance(ragdoll.RootToPosition(), glm::vec3(1, 0.2f, 2)), 0, 1e-4f);
    // 30 and 32 frames make 62, about 1.03 s, so the blend is over. Had the second request
    // restarted it, only 32 frames would have counted and it would still be running.
    Frames(32);
    EXPECT_FALSE(ragdoll.IsStandUp());
    EXPECT_NEAR(glm::distance(hips.LocalPosition(), glm::vec3(0, 0.78f, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(root.Position(), glm::vec3(1, 0.2f, 2)), 0, 1e-4f);
}

TEST_F(RagdollTest, AWrapperForwardsOnlyToTheRagdollItHas) {
    Engine::SceneObject& second = Body("Second", {0, 0, 0});
    Ragdoll2(second);
    // Nothing hands the wrapper its rag-doll; it finds the one attached to the same object.
    auto& onlySecond = second.AddBehaviour<CharacterRagdollWrapper>();
    second.SetActive(true);
    // One rotation is given for three blended bones, and it lands on Hips, the first blend name.
    onlySecond.ragdoll2SlingshotState.rotations = {Engine::FromEuler({0, 0, 40})};
    onlySecond.SetSlingshotState();
    EXPECT_NEAR(Engine::ToEuler(FindBone(second, "Hips")->LocalRotation()).z, 40, 0.1f);
    EXPECT_TRUE(BodyOf(second, "Chest")->IsKinematic());
    onlySecond.SetStatePuppet();
    EXPECT_FALSE(BodyOf(second, "Chest")->IsKinematic());

    Engine::SceneObject& first = Body("First", {3, 0, 0});
    CharacterRagdoll& ragdoll = Ragdoll1(first);
    auto& onlyFirst = first.AddBehaviour<CharacterRagdollWrapper>();
    first.SetActive(true);
    // The reference to the absent rag-doll stays empty, and the calls below must still reach the
    // one that is there.
    EXPECT_FALSE(onlyFirst.ragdoll2);
    onlyFirst.SetStatePuppet();
    onlyFirst.SetStateStandUp();
    EXPECT_EQ(ragdoll.GetState(), CharacterRagdoll::State::StandUp);
}

} // namespace
} // namespace Client
