/*
 * Covers placement, parenting, activation and lookup of scene objects created through a runtime
 * fixture. Placement is checked against hand-worked coordinates or against matrices composed
 * afresh from the local transforms. Activation is checked through the journal, where Journal
 * behaviours record their callbacks as "name:Callback", so a test pins both which ones ran and in
 * what order. Refused calls must leave the object unchanged and log an error.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneTestSupport.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

namespace Engine {
namespace {

using Testing::Journal;

// Measures the distance between the two points, so one tolerance covers all three axes, and prints
// both vectors on failure.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(glm::distance(a, b), 0.f, 1e-4f) << glm::to_string(a) << " vs " << glm::to_string(b);
}

// RuntimeFixture supplies what the tests use besides gtest itself: Scenes(), Frames() and the
// journal.
class SceneObjectTest : public ::testing::Test, public Testing::RuntimeFixture {};

TEST_F(SceneObjectTest, ParentingKeepsWorldPlacementOrLocalOnRequest) {
    SceneObject& parent = Scenes().CreateObject("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    parent.SetLocalScale({2, 2, 2});

    SceneObject& kept = Scenes().CreateObject("kept");
    kept.SetPosition({10, 0, 4});
    kept.SetParent(&parent, true);
    ExpectNear(kept.Position(), {10, 0, 4});
    // +Z of the world is -X of a parent turned 90 degrees about Y, halved by its scale.
    ExpectNear(kept.LocalPosition(), {-2, 0, 0});

    SceneObject& local = Scenes().CreateObject("local");
    local.SetLocalPosition({1, 0, 0});
    local.SetParent(&parent, false);
    ExpectNear(local.LocalPosition(), {1, 0, 0});
    // The local x of 1 is doubled by the parent's scale and turned from +X to -Z, giving (0, 0,
    // -2) from the parent's position.
    ExpectNear(local.Position(), {10, 0, -2});

    kept.SetParent(nullptr, true);
    ExpectNear(kept.Position(), {10, 0, 4});
    // Only "local" is left, so detaching also took "kept" off the parent's list.
    EXPECT_EQ(parent.Children().size(), 1u);
}

/// The world matrix composed from the local transforms up the chain, with nothing kept between calls.
glm::mat4 ComposedWorld(const SceneObject& object) {
    // Scale acts first, then rotation, then translation. Another order would let the scale or turn
    // affect the object's own offset.
    const glm::mat4 local = glm::translate(glm::mat4(1), object.LocalPosition()) *
                            glm::mat4_cast(object.LocalRotation()) *
                            glm::scale(glm::mat4(1), object.LocalScale());
    // The parent's matrix goes on the left, and the recursion ends at an object without a parent.
    return object.Parent() ? ComposedWorld(*object.Parent()) * local : local;
}

TEST_F(SceneObjectTest, KeptWorldPlacementFollowsEveryChangeAboveIt) {
    SceneObject& root = Scenes().CreateObject("root");
    SceneObject& middle = Scenes().CreateObject("middle", &root);
    SceneObject& leaf = Scenes().CreateObject("leaf", &middle);
    SceneObject& other = Scenes().CreateObject("other");
    other.SetPosition({0, 5, 0});
    // An offset from the middle is needed, or turning and scaling the objects above would not move
    // the leaf.
    leaf.SetLocalPosition({0, 0, 1});
    const glm::quat turn = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    // The steps build on one another and must stay in this order: moving "other" matters only once
    // the middle hangs below it, and the last step only once the middle has left every parent.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moves",
         [&] {
             root.SetLocalPosition({3, 0, 0});
         }},
        {"root turns", [&] { root.SetRotation(turn); }},
        {"root scales",
         [&] {
             root.SetLocalScale({2, 3, 0.5f});
         }},
        {"middle placed in the world",
         [&] {
             middle.SetPosition({1, 2, 3});
         }},
        {"middle turns locally", [&] { middle.SetLocalRotation(turn); }},
        {"middle moves under another parent", [&] { middle.SetParent(&other, false); }},
        {"the new parent moves",
         [&] {
             other.SetLocalPosition({0, -5, 0});
         }},
        {"middle becomes a root, staying put", [&] { middle.SetParent(nullptr, true); }},
        {"the old root moves, no longer above",
         [&] {
             root.SetLocalPosition({-9, 0, 0});
         }},
    };
    // For the first three steps the leaf goes from (3, 0, 1) to (4, 0, 0) when the root turns,
    // then to (3.5, 0, 0) when the root's z scale of 0.5 halves the offset.
    for (std::size_t step = 0; step < changes.size(); ++step) {
        const auto& [what, change] = changes[step];
        ExpectNear(leaf.Position(), glm::vec3(ComposedWorld(leaf)[3])); // every level kept before the change
        change();
        // On odd steps the middle is asked first: a kept parent above an outdated child.
        if (step % 2 == 1)
            middle.LocalToWorld();
        // Worked out from local values alone, so an outdated kept matrix cannot make both sides
        // agree.
        const glm::mat4 expected = ComposedWorld(leaf);
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(glm::distance(leaf.LocalToWorld()[column], expected[column]), 0.f, 1e-4f) << what;
        ExpectNear(leaf.Position(), glm::vec3(expected[3]));
        // The third column is the world direction of local +Z but carries the scale of the chain,
        // so it is normalized first.
        ExpectNear(leaf.Forward(), glm::normalize(glm::vec3(expected[2])));
    }
}

TEST_F(SceneObjectTest, DirectionsBetweenLocalAndWorldAxes) {
    SceneObject& o = Scenes().CreateObject("o");
    o.SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    ExpectNear(o.Forward(), {1, 0, 0});
    ExpectNear(o.Right(), {0, 0, -1});
    ExpectNear(o.InverseTransformDirection({1, 0, 0}), {0, 0, 1});

    o.SetPosition({1, 2, 3});
    // The target is straight along -Z from (1, 2, 3). The earlier turn must be replaced, not added
    // to.
    o.LookAt({1, 2, -7});
    ExpectNear(o.Forward(), {0, 0, -1});
    ExpectNear(o.Up(), {0, 1, 0});
}

TEST_F(SceneObjectTest, RefusesToBecomeItsOwnDescendant) {
    SceneObject& a = Scenes().CreateObject("a");
    SceneObject& b = Scenes().CreateObject("b", &a);
    LogCapture log;
    // Accepting this would close a loop in which walking up through Parent() never ends. Both
    // links must stay as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(log.Count(LogLevel::Error, "descendant"), 1);
}

TEST_F(SceneObjectTest, ActiveInHierarchyFollowsEveryParent) {
    SceneObject& root = Scenes().CreateObject("root");
    SceneObject& mid = Scenes().CreateObject("mid", &root);
    SceneObject& leaf = Scenes().CreateObject("leaf", &mid);
    leaf.AddBehaviour<Journal>(journal, "leaf");
    // Awake and OnEnable run as the behaviour is added to an active object; no frame has been
    // stepped, so Start is absent.
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf:Awake", "leaf:OnEnable"}));

    mid.SetActive(false);
    // The leaf is already off through mid, so this must not send a second OnDisable.
    root.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(leaf.ActiveSelf());
    root.SetActive(true); // mid is still off
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    mid.SetActive(true);
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"leaf:Awake", "leaf:OnEnable", "leaf:OnDisable", "leaf:OnEnable"}));
}

TEST_F(SceneObjectTest, BehaviourOnInactiveObjectWakesOnFirstActivation) {
    SceneObject& o = Scenes().CreateObject("o");
    o.SetActive(false);
    o.AddBehaviour<Journal>(journal, "j");
    // Even a whole frame calls nothing on a behaviour whose object has never been active.
    Frames(1);
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"j:Awake", "j:OnEnable", "j:Start", "j:Update", "j:LateUpdate"}));
}

TEST_F(SceneObjectTest, FindsDescendantsAndBehavioursByPath) {
    SceneObject& root = Scenes().CreateObject("root");
    SceneObject& arm = Scenes().CreateObject("arm", &root);
    SceneObject& hand = Scenes().CreateObject("hand", &arm);
    hand.AddBehaviour<Journal>(journal, "hand");
    // The path starts below the object that is asked, so "root" is not part of it.
    EXPECT_EQ(root.Find("arm/hand"), &hand);
    EXPECT_EQ(root.Find("arm/foot"), nullptr);
    EXPECT_EQ(hand.PathFrom(root), "arm/hand");
    EXPECT_NE(root.GetBehaviourInChildren<Journal>(), nullptr);
    arm.SetActive(false);
    // The hand's own switch is still on, but its parent is off, and by default the search passes
    // over objects inactive in the hierarchy. Passing true includes them.
    EXPECT_EQ(root.GetBehaviourInChildren<Journal>(), nullptr);
    EXPECT_NE(root.GetBehaviourInChildren<Journal>(true), nullptr);
    // Neither arm nor root has a Journal, so the search must begin with the hand itself.
    EXPECT_NE(hand.GetBehaviourInParent<Journal>(), nullptr);
}

TEST_F(SceneObjectTest, LayerOutsideRangeIsRefused) {
    SceneObject& o = Scenes().CreateObject("o");
    LogCapture log;
    o.SetLayer(32);
    o.SetLayer(-1);
    EXPECT_EQ(o.Layer(), 0);
    // One error for each refused value, with the layer still at its initial 0.
    EXPECT_EQ(log.Count(LogLevel::Error, "layer"), 2);
    o.SetLayer(10);
    EXPECT_EQ(o.Layer(), 10);
}

} // namespace
} // namespace Engine
