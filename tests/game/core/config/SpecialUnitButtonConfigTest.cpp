/*
 * Checks which button entry applies to a level index, with entries in ascending order of level.
 */
#include "game/core/config/SpecialUnitButtonConfig.h"

#include <gtest/gtest.h>
#include <limits>

namespace Client {
namespace {

TEST(SpecialUnitButtonConfigTest, TheEntryBeforeTheFirstOfAHigherLevelApplies) {
    SpecialUnitButtonConfig config;
    for (int level : {2, 5, 10})
        config.list.push_back({level, {}});
    struct Case {
        std::int32_t levelId; ///< Counted from 0; the entries count from 1.
        std::int32_t entryLevel;
    };
    // Index 3 is level 4, still below 5, so entry 2 applies; index 4 reaches 5. Index 0 precedes
    // all entries yet gets the first.
    for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{3, 2}, Case{4, 5}, Case{8, 5}, Case{9, 10},
                          Case{20, 10}, Case{std::numeric_limits<std::int32_t>::max(), 10}})
        EXPECT_EQ(config.GetItemWithLevel(c.levelId)->level, c.entryLevel) << "level index " << c.levelId;
    EXPECT_EQ(SpecialUnitButtonConfig{}.GetItemWithLevel(3), nullptr);
}

} // namespace
} // namespace Client
