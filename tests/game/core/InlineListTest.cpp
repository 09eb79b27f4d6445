/*
 * Fills an int list that has room for four in place and compares it with a plain vector. Counting
 * supplies the expected run 1, 2, 3 and so on, and Items copies the list out through its
 * iterators. Sizes on both sides of four put in-place and heap storage through the same checks.
 */
#include "game/core/InlineList.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace Tavrine {
namespace {

using List = InlineList<int, 4>;

std::vector<int> Items(const List& list) {
    return {list.begin(), list.end()};
}

std::vector<int> Counting(int count) {
    std::vector<int> items(std::size_t(count), 0);
    std::iota(items.begin(), items.end(), 1);
    return items;
}

TEST(InlineListTest, KeepsOrderInPlaceAndOnTheHeap) {
    for (const int count : {0, 1, 3, 4, 5, 9, 20}) {
        SCOPED_TRACE(count);
        List list;
        for (const int item : Counting(count))
            list.push_back(item);
        EXPECT_EQ(list.size(), std::size_t(count));
        EXPECT_EQ(list.empty(), count == 0);
        EXPECT_EQ(Items(list), Counting(count));
        const List copy = list;
        EXPECT_EQ(Items(copy), Counting(count));
    }
}

TEST(InlineListTest, ResizeKeepsTheFirstItemsAndAddsDefaults) {
    struct Case {
        int before;
        int after;
    };
    // Going from 3 to 6 outgrows the four places: the first three items stay and zeros follow,
    // giving 1, 2, 3, 0, 0, 0. Going from 6 to 2 shrinks a list that has already spilled.
    for (const Case c : {Case{0, 2}, Case{3, 4}, Case{3, 6}, Case{6, 2}, Case{6, 0}, Case{2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        List list;
        for (const int item : Counting(c.before))
            list.push_back(item);
        list.resize(std::size_t(c.after));
        std::vector<int> expected = Counting(std::min(c.before, c.after));
        expected.resize(std::size_t(c.after), 0);
        EXPECT_EQ(Items(list), expected);
    }
}

TEST(InlineListTest, ClearedAfterSpillingItFillsInPlaceAgain) {
    List list;
    // Seven items are more than the four places hold, so the list has spilled before it is
    // cleared.
    for (const int item : Counting(7))
        list.push_back(item);
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(40);
    list.push_back(41);
    EXPECT_EQ(Items(list), (std::vector<int>{40, 41}));
    // Items left in place from before the spill do not come back.
    list.resize(4);
    EXPECT_EQ(Items(list), (std::vector<int>{40, 41, 0, 0}));
}

} // namespace
} // namespace Tavrine
