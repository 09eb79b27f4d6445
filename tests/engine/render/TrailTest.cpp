/*
 * Exercises Trail and LineStrip directly, with no runtime or scene. Both turn a row of points into
 * quads in an EffectBatch, normally one between each two neighbours. A trail gathers its points
 * from Update calls with a position and a time in seconds, and drops them by age and by a fixed
 * limit, while a strip has its points set by index.
 */
#include "engine/render/Trail.h"

#include "engine/render/LineStrip.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(TrailTest, FollowsTheObjectAndDropsOldPoints) {
    Trail trail;
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    // Each step of 0.2 is longer than minVertexDistance, so every frame can lay a point. The last
    // is at 60 * 0.2 = 12.
    for (int frame = 0; frame <= 60; ++frame) {
        trail.Update({frame * 0.2f, 0, 0}, frame / 60.0);
    }
    // Points live half a second: 30 frames (and the point being born at the edge) stay.
    EXPECT_GE(trail.PointCount(), 30);
    EXPECT_LE(trail.PointCount(), 32);
    EXPECT_FLOAT_EQ(trail.Point(trail.PointCount() - 1).x, 12.0f);
    EXPECT_GE(trail.Point(0).x, 12.0f - 0.2f * 31);

    EffectBatch batch;
    trail.Emit(batch, {0, 10, -10}, 1.0);
    EXPECT_EQ(batch.QuadCount(), static_cast<std::size_t>(trail.PointCount() - 1));
}

TEST(TrailTest, ClearStartsAFreshTrailWithNoRibbonBackToTheOldPlace) {
    Trail trail;
    for (int frame = 0; frame < 10; ++frame) {
        trail.Update({frame * 0.5f, 0, 0}, frame / 60.0);
    }
    ASSERT_GT(trail.PointCount(), 5);
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0);

    // Reused from a pool far away: the first frame draws nothing, then only the new path.
    trail.Update({100, 0, 0}, 0.2);
    EffectBatch batch;
    trail.Emit(batch, {0, 10, -10}, 0.2);
    EXPECT_EQ(batch.QuadCount(), 0u);
    trail.Update({101, 0, 0}, 0.22);
    // The old path ended at x = 4.5, so any point below 100 would be a leftover.
    for (int i = 0; i < trail.PointCount(); ++i) {
        EXPECT_GE(trail.Point(i).x, 100.0f);
    }
}

TEST(TrailTest, ObjectThatStopsKeepsNoDuplicatesAndFadesAway) {
    Trail trail;
    trail.Update({0, 0, 0}, 0);
    trail.Update({0, 0, 0}, 0.01);
    EXPECT_EQ(trail.PointCount(), 1);
    // However late the update comes, an object that stays put keeps exactly one point.
    trail.Update({0, 0, 0}, 10);
    EXPECT_EQ(trail.PointCount(), 1);
}

TEST(TrailTest, AFastObjectKeepsAtMostTheFixedNumberOfPoints) {
    Trail trail;
    // 500 frames last about 8.3 seconds, so nothing expires and only the fixed limit can remove
    // points.
    trail.time = 100;
    for (int frame = 0; frame < 500; ++frame) {
        trail.Update({frame * 1.0f, 0, 0}, frame / 60.0);
    }
    EXPECT_EQ(trail.PointCount(), Trail::kMaxPoints);
    // The newest point is last and has survived, so it is the oldest ones that make room.
    EXPECT_FLOAT_EQ(trail.Point(Trail::kMaxPoints - 1).x, 499.0f);
}

TEST(LineStripTest, PointsAreSetByIndexAndDrawnAsSegments) {
    LineStrip line;
    line.SetPositionCount(13);
    for (int i = 0; i < 13; ++i) {
        line.SetPosition(i, {0, 0, static_cast<float>(i)});
    }
    line.SetPosition(13, {9, 9, 9}); // outside the count: ignored
    EXPECT_EQ(line.GetPosition(12), glm::vec3(0, 0, 12));
    EXPECT_EQ(line.GetPosition(13), glm::vec3(0));
    EffectBatch batch;
    line.Emit(batch, {0, 5, 0});
    EXPECT_EQ(batch.QuadCount(), 12u);
    line.SetPositionCount(1);
    // Emptied first so the twelve quads from before are not counted again.
    batch.Clear();
    line.Emit(batch, {0, 5, 0});
    EXPECT_EQ(batch.QuadCount(), 0u);
}

TEST(LineStripTest, ADottedLineDrawsOneDotOfItsWidthOnEachPoint) {
    LineStrip line;
    line.dotted = true;
    line.startWidth = 0.2f;
    line.endWidth = 0.1f;
    line.SetPositionCount(13);
    for (int i = 0; i < 13; ++i)
        line.SetPosition(i, {0, 0, 2.f + static_cast<float>(i)});
    EffectBatch batch;
    line.Emit(batch, {0, 0, 0});
    // Dots sit on the points, not between them: thirteen here where a solid line gives twelve.
    ASSERT_EQ(batch.QuadCount(), 13u);
    // Each dot is centred on its point and faces the eye; the first is the start width across.
    const auto& v = batch.Vertices();
    glm::vec3 centre{0};
    for (int k = 0; k < 4; ++k)
        centre += v[static_cast<std::size_t>(k)].position / 4.f;
    EXPECT_NEAR(glm::distance(centre, glm::vec3(0, 0, 2)), 0.f, 1e-5f);
    // Vertices 0 and 2 are opposite corners, so a 0.2 square measures 0.2 * sqrt(2), about 0.283,
    // between them.
    EXPECT_NEAR(glm::distance(v[0].position, v[2].position), 0.2f * std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(v[0].position.z, 2.f, 1e-5f);
}

} // namespace
} // namespace Engine
