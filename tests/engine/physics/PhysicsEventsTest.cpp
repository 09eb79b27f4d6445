/*
 * Checks which trigger and collision callbacks arrive, how often and in what order. PhysicsJournal
 * turns each callback into a line of text, so a whole sequence is compared as a list of strings.
 * The trigger tests move an object by hand in small steps, while the collision tests let gravity
 * bring bodies together. Counts depend on how many objects carry a journal, because each side of a
 * contact is told separately.
 */
#include "engine/physics/PhysicsTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

int CountOf(const std::vector<std::string>& journal, const std::string& entry) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

struct TriggerTest : PhysicsFixture, ::testing::Test {
    // Area and walker write to the same journal, so each event appears twice. The area reaches
    // from x = -1 to 1 and the walker's radius is 0.5, so they touch while the walker is within
    // 1.5 m of the centre.
    TriggerTest() {
        Collider& area = Box("area", {0, 0, 0}, {2, 2, 2}, 14);
        area.SetTrigger(true);
        area.Object().AddBehaviour<PhysicsJournal>(journal);
        Collider& walker = Sphere("walker", {-5, 0, 0}, 0.5f, 10);
        walker.Object().AddBehaviour<PhysicsJournal>(journal);
    }
    SceneObject& Walker() { return *Scenes().Active().FindRoot("walker"); }
    /// Moves the walker along x in steps of 0.25 m, one physics step each.
    void WalkTo(float x) {
        // The distance to x must be a multiple of 0.25, or the loop would swing back and forth
        // around the target without ending. Such steps are exact in binary floating point, so no
        // error builds up on the way.
        for (float at = Walker().Position().x; std::abs(at - x) > 1e-3f; at += (x > at ? 0.25f : -0.25f)) {
            Walker().SetPosition({at, 0, 0});
            Steps(1);
        }
        // The loop ends as soon as the target is reached, before placing the walker there, so the
        // last position gets its own step.
        Walker().SetPosition({x, 0, 0});
        Steps(1);
    }
};

TEST_F(TriggerTest, AColliderWalkingThroughIsReportedEnteringAndLeavingOnceToBothObjects) {
    WalkTo(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"Enter area<-walker", "Enter area<-walker",
                                                 "Exit area<-walker", "Exit area<-walker"}));
}

TEST_F(TriggerTest, ReportsArriveAfterTheStepAndBeforeTheFramesUpdate) {
    // Writes to the same journal as the physics callbacks, so the order of entries shows the order
    // within a frame.
    struct Updates : Behaviour {
        explicit Updates(std::vector<std::string>& j) : journal(j) {}
        void Update() override { journal.push_back("Update"); }
        std::vector<std::string>& journal;
    };
    Walker().AddBehaviour<Updates>(journal);
    Frames(1, 0.02f);
    // Drops what the first frame wrote, so that just the frame with the jump into the area is
    // compared.
    journal.clear();
    Walker().SetPosition({0, 0, 0});
    Frames(1, 0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Enter area<-walker", "Enter area<-walker", "Update"}));
}

TEST_F(TriggerTest, StayingInsideReportsNothingMoreAndDisablingTheVisitorEndsItsStay) {
    WalkTo(0);
    Steps(20);
    EXPECT_EQ(CountOf(journal, "Enter area<-walker"), 2);
    EXPECT_EQ(CountOf(journal, "Exit area<-walker"), 0);
    // Disabling the visitor must count as leaving, or the area would wait for an exit that no
    // later movement brings.
    Walker().GetBehaviour<Collider>()->SetEnabled(false);
    Steps(5);
    EXPECT_EQ(CountOf(journal, "Exit area<-walker"), 2);
    Walker().GetBehaviour<Collider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(CountOf(journal, "Enter area<-walker"), 4);
}

TEST(TriggerLayerTest, OnlyLayersThatTheMatrixPairsMeetAndALayerChangeTakesEffectAtOnce) {
    PhysicsSettings settings;
    // Starts from a matrix where nothing meets, then allows the single pair 14 and 10, so any
    // report must come from that pair.
    settings.collides.fill(0);
    settings.SetCollides(14, 10, true);
    PhysicsFixture fixture(settings);
    std::vector<std::string> log;
    Collider& area = fixture.Box("area", {0, 0, 0}, {2, 2, 2}, 14);
    area.SetTrigger(true);
    area.Object().AddBehaviour<PhysicsJournal>(log);
    // Stands in the middle of the area from the start, on a layer the matrix keeps apart. The
    // later reports therefore come from the layer changes alone, and once each, as the visitor has
    // no journal.
    Collider& visitor = fixture.Sphere("visitor", {0, 0, 0}, 0.5f, 11);
    fixture.Steps(3);
    EXPECT_TRUE(log.empty());
    visitor.Object().SetLayer(10); // takes effect at once
    fixture.Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Enter area<-visitor"}));
    visitor.Object().SetLayer(11);
    fixture.Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Enter area<-visitor", "Exit area<-visitor"}));
}

TEST(CollisionTest, AFallingBodyReportsTheBeginningOfItsCollisionOnceToBothSides) {
    PhysicsFixture f;
    std::vector<std::string> log;
    f.Box("ground", {0, -0.5f, 0}, {20, 1, 20}).Object().AddBehaviour<PhysicsJournal>(log);
    Collider& stone = f.Sphere("stone", {0, 2, 0}, 0.25f, 9);
    stone.Object().AddBehaviour<Rigidbody>();
    stone.Object().AddBehaviour<PhysicsJournal>(log);
    // 25 steps are 0.5 s. With g = 9.81 the stone falls about 1.23 m, to y = 0.77, and its
    // underside is still about 0.5 m above the ground.
    f.Steps(25);
    EXPECT_TRUE(log.empty()) << "still falling";
    f.Steps(200); // long enough to come to rest and fall asleep (2 s still)
    EXPECT_EQ(CountOf(log, "Begin stone<-ground"), 1);
    EXPECT_EQ(CountOf(log, "Begin ground<-stone"), 1);
    EXPECT_NEAR(stone.Object().Position().y, 0.25f, 0.02f); // the body moved its object onto the ground
    EXPECT_TRUE(stone.Object().GetBehaviour<Rigidbody>()->IsSleeping());
}

TEST(CollisionTest, BodiesOnLayersThatDoNotCollidePassThrough) {
    PhysicsSettings settings;
    // Switches off one pair and keeps the defaults for the rest. The ground is on layer 0, the
    // default of Box.
    settings.SetCollides(0, 9, false);
    PhysicsFixture f(settings);
    std::vector<std::string> log;
    f.Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    Collider& stone = f.Sphere("stone", {0, 2, 0}, 0.25f, 9);
    stone.Object().AddBehaviour<Rigidbody>();
    stone.Object().AddBehaviour<PhysicsJournal>(log);
    f.Steps(100);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(stone.Object().Position().y, -5);
}

TEST(CollisionTest, ACallbackThatDestroysTheOtherObjectIsSafe) {
    // Destroys the other object from inside the callback, while the world is still handing out
    // reports.
    struct Destroyer : Behaviour, PhysicsCallbacks {
        void OnCollisionBegin(const Collision& c) override {
            Object().GetScene().Manager().Destroy(c.other->Object());
        }
    };
    PhysicsFixture f;
    f.Box("ground", {0, -0.5f, 0}, {20, 1, 20}).Object().AddBehaviour<Destroyer>();
    // Three stones 1 m apart start 0.25 m above the ground, so they land at about the same time
    // and several reports can be waiting when the first object is destroyed.
    for (int i = 0; i < 3; ++i)
        f.Sphere("stone", {i * 1.f, 0.5f, 0}, 0.25f, 9).Object().AddBehaviour<Rigidbody>();
    f.Steps(60);
    // What remains is the ground; every stone was removed from the world by its own landing.
    EXPECT_EQ(f.World().ObjectCount(), 1);
}

} // namespace
} // namespace Engine::Testing
