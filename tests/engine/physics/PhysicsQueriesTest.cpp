/*
 * Checks the two spatial queries of the physics world: LineCast, which finds the first collider
 * along a segment, and OverlapSphere, which writes touching colliders to a buffer owned by the
 * caller. Each fixture lays out a small scene with known distances, so expected hits follow from
 * simple arithmetic. Several tests change an object and query again without a step, to fix which
 * changes are seen at once and which need one.
 */
#include "engine/physics/PhysicsTestSupport.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Engine::Testing {
namespace {

struct LineCastTest : PhysicsFixture, ::testing::Test {
    // Along the x axis the trigger spans 0.75 to 1.25, the near box 1.5 to 2.5 and the far box 4.5
    // to 5.5. Each has its own layer, so a mask can pick any of them.
    LineCastTest() {
        Box("near", {2, 0, 0}, {1, 1, 1}, 5);
        Box("far", {5, 0, 0}, {1, 1, 1}, 6);
        Collider& trigger = Box("trigger", {1, 0, 0}, {0.5f, 2, 2}, 7);
        trigger.SetTrigger(true);
    }
};

TEST_F(LineCastTest, ReportsTheFirstHitOnTheMaskedLayersOnly) {
    struct Case {
        LayerMask mask;
        QueryTriggers triggers;
        const char* expected; ///< nullptr: no hit
        float x;
    };
    // Expected x is the face turned towards the start of the line, for example 2 - 0.5 = 1.5 for
    // the near box. The trigger is nearest of all, yet counts only when triggers are asked for.
    const Case cases[] = {
        {allLayers, QueryTriggers::Ignore, "near", 1.5f},
        {LayerBit(6), QueryTriggers::Ignore, "far", 4.5f}, // the nearer box is on a masked-out layer
        {LayerBit(5) | LayerBit(7), QueryTriggers::Collide, "trigger", 0.75f},
        {LayerBit(5) | LayerBit(7), QueryTriggers::Ignore, "near", 1.5f},
        {LayerBit(3), QueryTriggers::Collide, nullptr, 0},
        {0, QueryTriggers::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Adds the mask to failure messages, which otherwise would not tell which row failed.
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        bool found = World().LineCast({-1, 0, 0}, {10, 0, 0}, c.mask, hit, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found)
            continue;
        EXPECT_EQ(hit.object->Name(), c.expected);
        EXPECT_EQ(hit.collider, hit.object->GetBehaviour<Collider>());
        EXPECT_EQ(hit.layer, hit.object->Layer());
        EXPECT_NEAR(hit.point.x, c.x, 1e-3f);
        // The normal points back towards the start of the line, against its direction.
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
        // The line starts at x = -1, so a hit at x = 1.5 lies 2.5 m along it. The distance is in
        // metres, not a fraction of the segment.
        EXPECT_NEAR(hit.distance, c.x + 1, 1e-3f);
    }
}

TEST_F(LineCastTest, StopsAtItsEndPoint) {
    RaycastHit hit;
    // The near face is at x = 1.5, so one line ends 0.1 m short of it and the next ends 0.1 m
    // inside.
    EXPECT_FALSE(World().LineCast({-1, 0, 0}, {1.4f, 0, 0}, LayerBit(5), hit));
    EXPECT_TRUE(World().LineCast({-1, 0, 0}, {1.6f, 0, 0}, LayerBit(5), hit));
}

TEST_F(LineCastTest, NamesTheColliderOfABodyThatCarriesSeveral) {
    SceneObject& body = Object("body", {0, 5, 0}, 5);
    body.AddBehaviour<Collider>().SetBox({1, 1, 1});
    // The second collider sits 2 m above the first on the same body, at y = 7. Both hits name the
    // same object, so the collider pointer is what tells them apart.
    Collider& upper = body.AddBehaviour<Collider>();
    upper.SetSphere(0.5f);
    upper.SetCenter({0, 2, 0});
    body.AddBehaviour<Rigidbody>().SetKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(World().LineCast({-3, 7, 0}, {3, 7, 0}, LayerBit(5), hit));
    EXPECT_EQ(hit.collider, &upper);
    ASSERT_TRUE(World().LineCast({-3, 5, 0}, {3, 5, 0}, LayerBit(5), hit));
    // The box was added first and is the one GetBehaviour returns.
    EXPECT_EQ(hit.collider, body.GetBehaviour<Collider>());
}

TEST_F(LineCastTest, DisabledCollidersAndInactiveObjectsAreNotHitUntilTheyComeBack) {
    Collider& near = *Scenes().Active().FindRoot("near")->GetBehaviour<Collider>();
    RaycastHit hit;
    // No step runs in this test, so switching a collider or its object off and on has to reach the
    // queries immediately.
    near.SetEnabled(false);
    ASSERT_TRUE(World().LineCast({-1, 0, 0}, {10, 0, 0}, LayerBit(5) | LayerBit(6), hit));
    EXPECT_EQ(hit.object->Name(), "far");
    near.SetEnabled(true);
    near.Object().SetActive(false);
    ASSERT_TRUE(World().LineCast({-1, 0, 0}, {10, 0, 0}, LayerBit(5) | LayerBit(6), hit));
    EXPECT_EQ(hit.object->Name(), "far");
    near.Object().SetActive(true);
    ASSERT_TRUE(World().LineCast({-1, 0, 0}, {10, 0, 0}, LayerBit(5) | LayerBit(6), hit));
    EXPECT_EQ(hit.object->Name(), "near");
}

// The object must vanish from its old layer and appear on the new one, so both masks are tried.
TEST_F(LineCastTest, ALayerChangeIsSeenByTheNextQueryWithoutAStep) {
    SceneObject& near = *Scenes().Active().FindRoot("near");
    RaycastHit hit;
    near.SetLayer(9);
    ASSERT_TRUE(World().LineCast({-1, 0, 0}, {10, 0, 0}, LayerBit(5) | LayerBit(6), hit));
    EXPECT_EQ(hit.object->Name(), "far");
    ASSERT_TRUE(World().LineCast({-1, 0, 0}, {10, 0, 0}, LayerBit(9), hit));
    EXPECT_EQ(hit.object->Name(), "near");
    EXPECT_EQ(hit.layer, 9);
}

TEST_F(LineCastTest, AMovedStaticColliderIsFoundWhereItIsAfterTheNextStep) {
    Scenes().Active().FindRoot("near")->SetPosition({2, 10, 0});
    // Unlike a layer change, a new position is handed to the world by a step, so one is run before
    // the query.
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(World().LineCast({-1, 10, 0}, {10, 10, 0}, allLayers, hit));
    EXPECT_EQ(hit.object->Name(), "near");
}

TEST_F(LineCastTest, NonFiniteInputIsRefusedWithAWarning) {
    LogCapture log;
    RaycastHit hit;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(World().LineCast({nan, 0, 0}, {10, 0, 0}, allLayers, hit));
    std::array<Collider*, 4> buffer{};
    EXPECT_EQ(World().OverlapSphere({0, std::numeric_limits<float>::infinity(), 0}, 1, allLayers, buffer), 0);
    // The two queries word their refusals differently, and each must warn exactly once.
    EXPECT_EQ(log.Count(LogLevel::Warning, "not finite"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not valid"), 1);
}

struct OverlapTest : PhysicsFixture, ::testing::Test {
    OverlapTest() {
        // Five spheres on a circle of radius 1, 1.2 rad apart. The last sits at 4.8 rad, short of
        // a full turn, so none coincide. Their surfaces come within 0.7 of the centre, which a
        // query of radius 1 reaches.
        for (int i = 0; i < 5; ++i)
            Sphere("in" + std::to_string(i), {std::cos(i * 1.2f), 0, std::sin(i * 1.2f)}, 0.3f, 10);
        Sphere("otherLayer", {0, 0.5f, 0}, 0.3f, 11);
        // Its surface comes no nearer than 2.7 m, so it must stay out of the results even on a
        // matching layer.
        Sphere("outside", {3, 0, 0}, 0.3f, 10);
    }
};

TEST_F(OverlapTest, WritesEachTouchingColliderOnceUpToTheBufferSize) {
    std::array<Collider*, 16> buffer{};
    struct Case {
        std::size_t capacity;
        LayerMask mask;
        int expected;
    };
    // All layers give 6: the five on the circle and the one on layer 11. A capacity of 3 cuts the
    // five matches to three, and a capacity of 0 has to return 0 without writing.
    for (const Case& c : {Case{16, LayerBit(10), 5}, Case{3, LayerBit(10), 3}, Case{16, allLayers, 6},
                          Case{16, LayerBit(12), 0}, Case{0, allLayers, 0}}) {
        // Clears the entries of the previous row, so the check past the count cannot see old
        // pointers.
        buffer.fill(nullptr);
        // The query sees just the first part of the buffer as its span, while the checks below
        // look at all 16 entries and so notice a write beyond the capacity.
        int count = World().OverlapSphere({0, 0, 0}, 1.0f, c.mask, std::span(buffer).first(c.capacity));
        EXPECT_EQ(count, c.expected) << "capacity " << c.capacity;
        for (int i = 0; i < count; ++i) {
            ASSERT_NE(buffer[i], nullptr);
            EXPECT_NE(buffer[i]->Object().Name(), "outside");
            // Comparing with every earlier entry shows that no collider is reported twice.
            for (int j = 0; j < i; ++j)
                EXPECT_NE(buffer[i], buffer[j]);
        }
        for (std::size_t i = count; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], nullptr); // nothing written past the count
    }
}

// The colliders lie about 0.5 m and 0.58 m from the query centre, so both are inside. Results are
// counted per collider, not per body.
TEST_F(OverlapTest, ABodyWithTwoCollidersInsideCountsTwice) {
    SceneObject& body = Object("body", {0, -0.5f, 0}, 12);
    body.AddBehaviour<Collider>().SetSphere(0.2f);
    Collider& second = body.AddBehaviour<Collider>();
    second.SetBox({0.2f, 0.2f, 0.2f});
    second.SetCenter({0.3f, 0, 0});
    body.AddBehaviour<Rigidbody>().SetKinematic(true);
    std::array<Collider*, 16> buffer{};
    ASSERT_EQ(World().OverlapSphere({0, 0, 0}, 1.0f, LayerBit(12), buffer), 2);
    EXPECT_NE(buffer[0], buffer[1]);
    EXPECT_EQ(&buffer[0]->Object(), &body);
    EXPECT_EQ(&buffer[1]->Object(), &body);
}

} // namespace
} // namespace Engine::Testing
