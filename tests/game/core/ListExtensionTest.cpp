/*
 * Checks weighted choice, shuffling and random picking on lists with fixed seeds, so a failure
 * repeats exactly, and pins down what happens for zero weights and empty lists.
 */
#include "game/core/ListExtension.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace Tavrine {
namespace {

struct Weighted {
    float weight;
    float Get(Weighted& item) { return item.weight; }
};

TEST(ListExtensionTest, WeightedChoiceEdgeCases) {
    Engine::Random random(11);
    std::vector<float> noMiddle{1, 0, 1};
    std::vector<float> zeros{0, 0, 0};
    std::vector<float> none;
    // Many draws, because a zero weight must not win even once. When all weights are zero the last
    // index, 2, is returned; an empty list gives -1 here, while Choose throws.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_NE(ListExtension::ChooseId(noMiddle, random), 1);
        ASSERT_EQ(ListExtension::ChooseId(zeros, random), 2);
        ASSERT_EQ(ListExtension::ChooseId(none, random), -1);
    }
    EXPECT_THROW(ListExtension::Choose(none, random), std::out_of_range);
}

TEST(ListExtensionTest, WeightedChoiceFollowsTheWeights) {
    Engine::Random random(12);
    // The second item should win 3 / (1 + 3) = 0.75 of the draws, so about 6000 of 8000.
    std::vector<Weighted> items{{1}, {3}};
    int counts[2] = {};
    for (int i = 0; i < 8000; ++i)
        ++counts[ListExtension::ChooseId(items, random)];
    EXPECT_NEAR(counts[1] / 8000.0, 0.75, 0.03);
}

TEST(ListExtensionTest, ShuffleKeepsEveryItemAndRandItemStaysInRange) {
    Engine::Random random(13);
    std::vector<int> items(20);
    std::iota(items.begin(), items.end(), 0);
    ListExtension::Shuffle(items, random);
    EXPECT_FALSE(std::is_sorted(items.begin(), items.end()));
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sorted[std::size_t(i)], i);
    for (int i = 0; i < 100; ++i) {
        int v = ListExtension::GetRandItem(items, random);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 20);
    }
    EXPECT_EQ(ListExtension::GetLastItem(sorted), 19);
    std::vector<int> empty;
    EXPECT_THROW(ListExtension::GetRandItem(empty, random), std::out_of_range);
}

} // namespace
} // namespace Tavrine
