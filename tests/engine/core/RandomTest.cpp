/*
 * Draws many numbers from generators with fixed seeds and checks their bounds and, for the scalar
 * draws, their spread.
 */
#include "engine/core/Random.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(RandomTest, IntegerRangeExcludesMaxAndCoversEveryValue) {
    Random random(3);
    int seen[5] = {};
    // Five values share 5000 draws, about 1000 each, so 800 leaves room for chance.
    for (int i = 0; i < 5000; ++i) {
        int v = random.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++seen[v + 2];
    }
    for (int count : seen)
        EXPECT_GT(count, 800);
    EXPECT_EQ(random.Range(4, 4), 4); // empty range
}

TEST(RandomTest, ValueStaysInTheClosedUnitInterval) {
    Random random(5);
    // Starting at the opposite ends lets the first draw replace both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About 100 of the 100000 draws should fall below 0.001.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomTest, PointsLieInsideTheUnitCircleAndSphere) {
    Random random(9);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LE(glm::length(random.InsideUnitCircle()), 1.f);
        EXPECT_LE(glm::length(random.InsideUnitSphere()), 1.f);
    }
}

} // namespace
} // namespace Engine
