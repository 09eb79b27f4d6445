/*
 * Runs small physics scenes step by step and checks that bodies, joints and colliders agree with
 * the objects that carry them. A step is 0.02 s, so 50 steps make one second, and the expected
 * places come from simple motion formulas with some tolerance. Changes made to an object or body
 * between steps show their effect once Steps has run. Where only the object's position would not
 * prove enough, a line cast asks the physics world itself. The last test follows a collider from a
 * scene's world to the persistent one.
 */
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace Engine::Testing {
namespace {

TEST(RigidbodyTest, ADynamicBodyFollowsGravityAndItsVelocityAndMovesItsObject) {
    PhysicsFixture f;
    Collider& ball = f.Sphere("ball", {0, 10, 0}, 0.5f);
    Rigidbody& body = ball.Object().AddBehaviour<Rigidbody>();
    // Gravity points along x, so y must stay at 10 and the three axes separate the effects: x from
    // gravity, z from the starting velocity, y from neither.
    f.World().SetGravity({2, 0, 0});
    body.SetVelocity({0, 0, 3});
    f.Steps(50); // one second
    const glm::vec3 p = ball.Object().Position();
    EXPECT_NEAR(p.x, 1.0f, 0.05f); // x = g t² / 2
    EXPECT_NEAR(p.y, 10, 1e-3f);
    EXPECT_NEAR(p.z, 3.0f, 0.05f);
    EXPECT_NEAR(body.Velocity().x, 2, 0.05f);
}

TEST(RigidbodyTest, MovingTheObjectOfADynamicBodyTeleportsIt) {
    PhysicsFixture f;
    Collider& ball = f.Sphere("ball", {0, 10, 0}, 0.5f);
    // Without gravity the ball stays where it is put, so the checks see the teleport alone.
    ball.Object().AddBehaviour<Rigidbody>().SetUseGravity(false);
    f.Steps(1);
    ball.Object().SetPosition({7, 1, 0});
    f.Steps(1);
    EXPECT_NEAR(ball.Object().Position().x, 7, 1e-4f);
    RaycastHit hit;
    // The vertical line through x = 7 shows that the body in the world has moved, not just the
    // object.
    EXPECT_TRUE(f.World().LineCast({7, 5, 0}, {7, -5, 0}, allLayers, hit));
}

// The bones of a rag-doll: bodies below bodies. Each object ends the step where its own body is,
// whichever body the world happened to list first.
TEST(RigidbodyTest, ABodyBelowAnotherBodyEndsTheStepWhereItsOwnBodyIs) {
    for (const bool childFirst : {true, false}) {
        SCOPED_TRACE(childFirst ? "the child's body made first" : "the parent's body made first");
        PhysicsFixture f;
        SceneObject& parent = f.Object("parent", {0, 10, 0});
        SceneObject& child = f.Scenes().CreateObject("child", &parent);
        // In the world the child starts at (3, 10, 0).
        child.SetLocalPosition({3, 0, 0});
        parent.AddBehaviour<Collider>().SetSphere(0.2f);
        child.AddBehaviour<Collider>().SetSphere(0.2f);
        Rigidbody* parentBody = nullptr;
        Rigidbody* childBody = nullptr;
        if (childFirst)
            childBody = &child.AddBehaviour<Rigidbody>();
        parentBody = &parent.AddBehaviour<Rigidbody>();
        if (!childFirst)
            childBody = &child.AddBehaviour<Rigidbody>();
        f.World().SetGravity({0, 0, 0});
        parentBody->SetVelocity({0, 0, 5});
        childBody->SetVelocity({0, 0, -5});
        f.Steps(50); // one second: the parent 5 m one way, the child 5 m the other
        EXPECT_NEAR(parent.Position().z, 5, 0.05f);
        // A parent's move also shifts its children. If the child were not set back to its own body
        // afterwards, the two moves would cancel and leave it near z = 0.
        EXPECT_NEAR(child.Position().z, -5, 0.05f) << "carried off by its parent's move";
        EXPECT_NEAR(child.Position().x, 3, 0.05f);
    }
}

TEST(RigidbodyTest, FrictionOfBothSurfacesDecidesHowFarABoxSlides) {
    struct Case {
        float friction;
        float minDistance;
        float maxDistance;
    };
    // From 6 m/s on a ground of 0.5: the slide ends after v² / (2 μ g), μ the product.
    for (const Case c : {Case{0.5f, 5.5f, 9.f}, Case{2.f, 1.3f, 2.6f}}) {
        SCOPED_TRACE(c.friction);
        PhysicsFixture f;
        f.Box("ground", {0, -0.5f, 0}, {100, 1, 100});
        Collider& box = f.Box("box", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
        // With 0.5 the product is 0.25 and the slide 36 / (2 * 0.25 * 9.81) = 7.3 m; with 2 the
        // product is 1 and the slide 1.8 m. Both lie inside their limits.
        box.SetFriction(c.friction);
        Rigidbody& body = box.Object().AddBehaviour<Rigidbody>();
        // Lets the box settle on the ground first, so that friction acts from the start of the
        // slide.
        f.Steps(5);
        body.SetVelocity({0, 0, 6});
        // Three seconds; the longer slide slows by about 2.45 m/s² and ends after some 2.4 s.
        f.Steps(150);
        EXPECT_GT(box.Object().Position().z, c.minDistance);
        EXPECT_LT(box.Object().Position().z, c.maxDistance);
    }
}

TEST(RigidbodyTest, AKinematicBodyFollowsItsObjectAndPushesDynamicBodies) {
    PhysicsFixture f;
    Collider& pusher = f.Box("pusher", {-2, 0, 0}, {1, 1, 1});
    Rigidbody& kinematic = pusher.Object().AddBehaviour<Rigidbody>();
    kinematic.SetKinematic(true);
    Collider& crate = f.Box("crate", {0, 0, 0}, {1, 1, 1});
    crate.Object().AddBehaviour<Rigidbody>().SetUseGravity(false);
    for (int i = 0; i < 50; ++i) {
        // 0.06 m a step is 3 m/s, slow enough to meet the crate instead of jumping past it. The
        // last position is -2 + 49 * 0.06 = 0.94.
        pusher.Object().SetPosition({-2 + i * 0.06f, 0, 0});
        f.Steps(1);
    }
    EXPECT_NEAR(pusher.Object().Position().x, 0.94f, 1e-4f); // physics never moves a kinematic body
    // The pusher's front face ends at 1.44, so a crate that was pushed along has its centre well
    // past 1.3.
    EXPECT_GT(crate.Object().Position().x, 1.3f);
}

TEST(RigidbodyTest, SwitchingKinematicKeepsThePlaceAndHandsTheBodyToPhysics) {
    PhysicsFixture f;
    Collider& bone = f.Sphere("bone", {0, 5, 0}, 0.2f);
    Rigidbody& body = bone.Object().AddBehaviour<Rigidbody>();
    body.SetKinematic(true);
    f.Steps(25);
    // Half a second under gravity without moving, because the body is still kinematic.
    EXPECT_FLOAT_EQ(bone.Object().Position().y, 5);
    body.SetKinematic(false);
    body.SetVelocity({1, 0, 0});
    f.Steps(25);
    // Half a second of falling is about 1.2 m, from 5 to roughly 3.8.
    EXPECT_LT(bone.Object().Position().y, 4);
    EXPECT_GT(bone.Object().Position().x, 0.4f);
}

TEST(RigidbodyTest, ABodyThatDetectsNoCollisionsFallsThroughAndIsNotQueried) {
    PhysicsFixture f;
    f.Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    Collider& ball = f.Sphere("ball", {0, 1, 0}, 0.5f, 8);
    Rigidbody& body = ball.Object().AddBehaviour<Rigidbody>();
    body.SetDetectCollisions(false);
    RaycastHit hit;
    // The cast asks for the ball's own layer, so nothing else can answer it.
    EXPECT_FALSE(f.World().LineCast({-3, 1, 0}, {3, 1, 0}, LayerBit(8), hit));
    f.Steps(50);
    // A second of free fall leads to about y = -3.9. Resting on the ground would have kept the
    // ball at 0.5.
    EXPECT_LT(ball.Object().Position().y, -2);
}

// A pooled stone: loaded (kinematic, colliding with nothing) it rides its object and takes part in
// nothing; launched, it flies from where it was carried with the velocity it is given. Callers
// switch the two settings in either order.
TEST(RigidbodyTest, ALoadedStoneTakesPartInNothingAndFliesFromWhereItWasCarried) {
    for (const bool kinematicFirst : {true, false}) {
        SCOPED_TRACE(kinematicFirst ? "kinematic switched first" : "collisions switched first");
        PhysicsFixture f;
        std::vector<std::string> journal;
        Collider& area = f.Box("area", {0, 0.6f, 0}, {4, 1, 4}); // clear of the ground
        area.SetTrigger(true);
        area.Object().AddBehaviour<PhysicsJournal>(journal);
        f.Box("ground", {0, -0.5f, 0}, {40, 1, 40});
        Collider& stone = f.Sphere("stone", {0, 0.3f, 0}, 0.3f, 8);
        Rigidbody& body = stone.Object().AddBehaviour<Rigidbody>();
        // Applies both settings in the order under test, so that loading and launching each run
        // both ways round.
        auto set = [&](bool kinematic, bool detect) {
            if (kinematicFirst) {
                body.SetKinematic(kinematic);
                body.SetDetectCollisions(detect);
            } else {
                body.SetDetectCollisions(detect);
                body.SetKinematic(kinematic);
            }
        };
        f.Steps(10);
        // Exactly one entry after ten steps: Enter is reported when the overlap begins, not at
        // every step.
        ASSERT_EQ(journal, std::vector<std::string>{"Enter area<-stone"});

        set(true, false); // loaded, and carried half into the ground
        // At this height the stone spans y = -0.2 to 0.4 and still overlaps the area, which begins
        // at 0.1. The Exit below therefore comes from switching collisions off, not from moving
        // away.
        stone.Object().SetPosition({0, 0.1f, 0});
        f.Steps(10);
        EXPECT_EQ(journal.back(), "Exit area<-stone");
        EXPECT_EQ(stone.Object().Position(), glm::vec3(0, 0.1f, 0)) << "physics moved a loaded stone";
        RaycastHit hit;
        EXPECT_FALSE(f.World().LineCast({-3, 0.1f, 0}, {3, 0.1f, 0}, LayerBit(8), hit));

        // Carried above both the area and the ground, so the launch starts free of contacts.
        stone.Object().SetPosition({0, 3, 0});
        set(false, true); // launched downwards
        body.SetVelocity({0, -2, 0});
        f.Steps(1);
        // The step changes the velocity first and then moves by the new one: 2 + 0.196 = 2.196 m/s
        // for 0.02 s, down to about 2.956.
        EXPECT_NEAR(stone.Object().Position().y, 3 - (2 + 9.81f * 0.02f) * 0.02f, 2e-3f);
        EXPECT_NEAR(body.Velocity().y, -2 - 9.81f * 0.02f, 0.01f);
        EXPECT_TRUE(f.World().LineCast({-3, stone.Object().Position().y, 0},
                                       {3, stone.Object().Position().y, 0}, LayerBit(8), hit));
        f.Steps(60);
        // One Enter from before loading and one as the launched stone falls through the area.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "Enter area<-stone"), 2);
        EXPECT_NEAR(stone.Object().Position().y, 0.3f, 0.05f) << "it did not land on the ground";
    }
}

// A rag-doll's bones ride the animation as kinematic bodies that collide with nothing; let go, the
// joints made then hold the bones together however differently they are thrown.
TEST(RigidbodyTest, ARagdollLetGoFromItsCarriedPoseHoldsItsJoints) {
    PhysicsFixture f;
    SceneObject& upper = f.Object("upper", {0, 5, 0});
    SceneObject& lower = f.Scenes().CreateObject("lower", &upper);
    lower.SetLocalPosition({0, -0.5f, 0});
    upper.AddBehaviour<Collider>().SetSphere(0.2f);
    lower.AddBehaviour<Collider>().SetSphere(0.2f);
    Rigidbody& upperBody = upper.AddBehaviour<Rigidbody>();
    Rigidbody& lowerBody = lower.AddBehaviour<Rigidbody>();
    Joint& joint = lower.AddBehaviour<Joint>();
    // The anchor is in the lower bone's own space and lies at the upper bone's centre, 0.5 m above
    // it.
    joint.SetAnchor({0, 0.5f, 0});
    joint.SetAxis({0, 1, 0});
    joint.SetConnectedBody(&upperBody);
    for (Rigidbody* body : {&upperBody, &lowerBody}) {
        body->SetKinematic(true);
        body->SetDetectCollisions(false);
    }
    f.Steps(10);
    upper.SetPosition({4, 3, 0}); // carried by the animation
    f.Steps(10);
    // Only the upper object was moved. The lower one follows as its child, and the exact
    // comparison shows that neither joint nor physics disturbed the pose.
    EXPECT_EQ(lower.Position(), glm::vec3(4, 2.5f, 0));
    for (Rigidbody* body : {&upperBody, &lowerBody}) {
        body->SetKinematic(false);
        body->SetDetectCollisions(true);
    }
    // Only the lower bone is thrown, so the joint has to drag the upper one along.
    lowerBody.SetVelocity({6, 0, 0});
    f.Steps(50);
    EXPECT_LT(upper.Position().y, 2);
    EXPECT_NEAR(glm::distance(upper.Position(), lower.Position()), 0.5f, 0.05f) << "the joint let go";
}

TEST(RigidbodyTest, NonFiniteVelocitiesArePassedOverWithAWarning) {
    PhysicsFixture f;
    Rigidbody& body = f.Sphere("ball", {0, 0, 0}, 0.5f).Object().AddBehaviour<Rigidbody>();
    // A valid velocity first, so that the checks can see it survive the refused one.
    body.SetVelocity({1, 2, 3});
    LogCapture log;
    const float inf = std::numeric_limits<float>::infinity();
    body.SetVelocity({inf, 0, 0});
    body.SetAngularVelocity({0, std::numeric_limits<float>::quiet_NaN(), 0});
    EXPECT_EQ(log.Count(LogLevel::Warning, "not finite"), 2);
    EXPECT_EQ(body.Velocity(), glm::vec3(1, 2, 3));
    EXPECT_EQ(body.AngularVelocity(), glm::vec3(0));
}

TEST(RigidbodyTest, AnObjectPlacedAtANonFinitePositionIsNotPassedOnAndWarnsOnce) {
    PhysicsFixture f;
    Collider& box = f.Box("box", {0, 0, 0}, {1, 1, 1});
    // Gives the world a valid place to keep before the object gets an invalid one.
    f.Steps(1);
    LogCapture log;
    box.Object().SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    f.Steps(5);
    // One warning over five steps, although the position stays invalid throughout.
    EXPECT_EQ(log.Count(LogLevel::Warning, "not finite"), 1);
    RaycastHit hit;
    EXPECT_TRUE(f.World().LineCast({-3, 0, 0}, {3, 0, 0}, allLayers, hit)); // still where it was
}

TEST(JointTest, AHingedBodyHangsFromItsAnchorAndAConeTwistChainHolds) {
    PhysicsFixture f;
    // A hinge to the world at the top of a bar: the bar swings but stays 1 m from the pivot.
    Collider& bar = f.Box("bar", {1, 5, 0}, {2, 0.2f, 0.2f});
    bar.Object().AddBehaviour<Rigidbody>();
    Joint& hinge = bar.Object().AddBehaviour<Joint>();
    hinge.SetKind(Joint::Kind::Hinge);
    // The bar is 2 m long, so this is its left end, at (0, 5, 0) in the world.
    hinge.SetAnchor({-1, 0, 0});
    hinge.SetAxis({0, 0, 1});
    // A full turn either way, so the limits never stop the swing.
    hinge.SetHingeLimits(-180, 180);
    // Two spheres joined by a cone-twist joint: the lower one hangs under the upper kinematic one.
    Collider& upper = f.Sphere("upper", {5, 5, 0}, 0.2f);
    Rigidbody& upperBody = upper.Object().AddBehaviour<Rigidbody>();
    upperBody.SetKinematic(true);
    Collider& lower = f.Sphere("lower", {5, 4.5f, 0}, 0.2f);
    lower.Object().AddBehaviour<Rigidbody>();
    Joint& cone = lower.Object().AddBehaviour<Joint>();
    cone.SetAnchor({0, 0.5f, 0});
    cone.SetAxis({0, 1, 0});
    cone.SetConnectedBody(&upperBody);
    f.Steps(100);
    EXPECT_NEAR(glm::distance(bar.Object().Position(), glm::vec3(0, 5, 0)), 1, 0.05f);
    EXPECT_LT(bar.Object().Position().y, 4.5f); // it swung down
    EXPECT_NEAR(glm::distance(lower.Object().Position(), upper.Object().Position()), 0.5f, 0.05f);
    // Disabling the joint releases the sphere, which then falls for a second from about y = 4.5.
    cone.SetEnabled(false);
    f.Steps(50);
    EXPECT_LT(lower.Object().Position().y, 2);
}

} // namespace
} // namespace Engine::Testing

namespace Engine::Testing {
namespace {

TEST(PhysicsSceneTest, AnObjectKeptAcrossLoadsTakesItsCollidersToThePersistentWorld) {
    PhysicsFixture f;
    f.Scenes().Register("Next", [](Scene&) {});
    Collider& kept = f.Box("kept", {0, 0, 0}, {1, 1, 1}, 3);
    // Kinematic, so it stays at the origin for the line cast below.
    kept.Object().AddBehaviour<Rigidbody>().SetKinematic(true);
    f.Box("left", {5, 0, 0}, {1, 1, 1}, 3);
    f.Scenes().DontDestroyOnLoad(kept.Object());
    ASSERT_TRUE(f.Scenes().LoadScene("Next"));
    f.Steps(2);
    PhysicsWorld& persistent = PhysicsWorld::Of(f.Scenes().Persistent());
    RaycastHit hit;
    ASSERT_TRUE(persistent.LineCast({-3, 0, 0}, {10, 0, 0}, allLayers, hit));
    EXPECT_EQ(hit.object, &kept.Object());
    // The box named "left" was not kept, so it must not appear in this world.
    EXPECT_EQ(persistent.ObjectCount(), 1);
    EXPECT_EQ(f.World().ObjectCount(), 0); // the new scene's world
    f.Scenes().Destroy(kept.Object());
    // The world's count is read after a step, by which time the destroyed object must be gone.
    f.Steps(1);
    EXPECT_EQ(persistent.ObjectCount(), 0);
}

} // namespace
} // namespace Engine::Testing
