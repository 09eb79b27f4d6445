/*
 * Checks SummarizeFrames, which reduces a list of frame times to a count, mean, 99th percentile
 * and worst time. Given character counts as well, it also summarizes the fullest battle, the
 * frames whose count comes close to the peak. Frame times and counts are matched by index.
 */
#include "engine/render/FrameTimes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

std::vector<double> OneToN(int n) {
    std::vector<double> ms(static_cast<std::size_t>(n));
    // Counting starts at 1, so OneToN(100) sums to 5050 and has a mean of 50.5.
    std::iota(ms.begin(), ms.end(), 1.0);
    return ms;
}

// The 99th percentile is the nearest rank: the smallest time that 99 frames in 100 do not exceed.
TEST(FrameTimesTest, TheMeanThe99thPercentileAndTheWorstFrameOfAnyOrder) {
    struct Case {
        const char* name;
        std::vector<double> ms;
        double mean, p99, worst;
    };
    std::vector<double> shuffled = OneToN(200);
    std::reverse(shuffled.begin(), shuffled.end());
    // The rank is 99 percent of the count, rounded up. For 200 frames it is 198; for 50 frames
    // 49.5 becomes 50, so the single slow frame is itself the percentile. Its mean is (49 * 10 +
    // 60) / 50 = 11.
    const Case cases[] = {
        {"one frame", {7}, 7, 7, 7},
        {"1 to 100 ms", OneToN(100), 50.5, 99, 100},
        {"200 frames from the slowest", shuffled, 100.5, 198, 200},
        {"one slow frame in 50",
         [] {
             std::vector<double> ms(50, 10.0);
             ms[20] = 60;
             return ms;
         }(),
         11, 60, 60},
    };
    for (const Case& c : cases) {
        const Engine::FrameSummary summary = Engine::SummarizeFrames(c.ms, {});
        EXPECT_EQ(summary.all.frames, c.ms.size()) << c.name;
        EXPECT_DOUBLE_EQ(summary.all.meanMs, c.mean) << c.name;
        EXPECT_DOUBLE_EQ(summary.all.p99Ms, c.p99) << c.name;
        EXPECT_DOUBLE_EQ(summary.all.worstMs, c.worst) << c.name;
    }
}

TEST(FrameTimesTest, TheFullestBattleIsTheFramesWithNineTenthsOfTheMostCharactersOrMore) {
    struct Case {
        const char* name;
        std::vector<int> characters;
        int most, least;
        std::size_t frames; ///< Of the fullest battle.
        double mean;
    };
    const std::vector<double> ms = {1, 2, 3, 4, 5, 6};
    // With a peak of 20 the limit is 18, so 17 is left out and the frames of 3 and 4 ms give a
    // mean of 3.5. A peak of 1 still needs 1 character. With only two counts, the later frames
    // cannot belong to the battle: (1 + 2) / 2 = 1.5.
    const Case cases[] = {
        {"a peak of 20 and 18", {0, 12, 20, 18, 17, 3}, 20, 18, 2, 3.5},
        {"one character throughout", {1, 1, 1, 1, 1, 1}, 1, 1, 6, 3.5},
        {"the peak at the end", {0, 0, 0, 0, 0, 10}, 10, 9, 1, 6},
        {"a shorter list of counts", {5, 5}, 5, 5, 2, 1.5},
    };
    for (const Case& c : cases) {
        const Engine::FrameSummary summary = Engine::SummarizeFrames(ms, c.characters);
        EXPECT_EQ(summary.all.frames, ms.size()) << c.name;
        EXPECT_EQ(summary.mostCharacters, c.most) << c.name;
        EXPECT_EQ(summary.leastCharactersOfFullest, c.least) << c.name;
        // Asserted, because the lines below dereference the optional.
        ASSERT_TRUE(summary.fullest.has_value()) << c.name;
        EXPECT_EQ(summary.fullest->frames, c.frames) << c.name;
        EXPECT_DOUBLE_EQ(summary.fullest->meanMs, c.mean) << c.name;
    }
}

TEST(FrameTimesTest, NoFramesOrNoLivingCharacterGiveNoFullestBattle) {
    const Engine::FrameSummary none = Engine::SummarizeFrames({}, {});
    EXPECT_EQ(none.all.frames, 0u);
    // No frames must give 0, where a plain division of 0 by 0 would give NaN.
    EXPECT_EQ(none.all.meanMs, 0);
    EXPECT_FALSE(none.fullest.has_value());
    // Nine tenths of a peak of 0 is 0, which every frame would reach, so a peak without characters
    // has to be treated as no battle.
    const Engine::FrameSummary empty = Engine::SummarizeFrames({4, 5}, {0, 0});
    EXPECT_DOUBLE_EQ(empty.all.meanMs, 4.5);
    EXPECT_FALSE(empty.fullest.has_value());
}

} // namespace
