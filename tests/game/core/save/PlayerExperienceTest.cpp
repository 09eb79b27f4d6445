/*
 * Checks the experience a win is worth at a given level, and what adding it does to the player's
 * bar and unlocked items. Both tests build their configuration with `WithTable`, from level rows
 * and a number of items to unlock.
 */
#include "game/core/save/PlayerSaves.h"

#include <gtest/gtest.h>
#include <limits>

namespace Client {
namespace {

// The items are left at their defaults, since the tests depend on how many there are and not on
// what they hold.
PlayerExperienceConfig WithTable(std::vector<PlayerExperienceConfig::ExperiencePerLevelItem> table,
                                 int items) {
    PlayerExperienceConfig config;
    config.experiencePerLevel = std::move(table);
    for (int i = 0; i < items; ++i)
        config.lockItems.push_back(std::make_shared<PlayerLockItemConfig>());
    return config;
}

TEST(PlayerExperienceTest, TheRowBeforeTheFirstHigherLevelApplies) {
    struct Case {
        std::vector<PlayerExperienceConfig::ExperiencePerLevelItem> table;
        std::int32_t level;
        std::int32_t experience;
    };
    // With rows for levels 1 and 5, level 4 gets 50 because the row for 5 is the first higher one.
    // Level 0 has no row before the first higher one and gets 20, the last row's value. An empty
    // table gives 0.
    for (const Case& c : {Case{{{0, 100}, {1, 50}}, 0, 100}, Case{{{0, 100}, {1, 50}}, 1, 50},
                          Case{{{0, 100}, {1, 50}}, 40, 50}, Case{{{1, 50}, {5, 20}}, 0, 20},
                          Case{{{1, 50}, {5, 20}}, 4, 50}, Case{{{1, 50}, {5, 20}}, 5, 20}, Case{{}, 3, 0}})
        EXPECT_EQ(WithTable(c.table, 1).GetExperienceWithLevel(c.level), c.experience) << "level " << c.level;
}

TEST(PlayerExperienceTest, AWinFillsTheBarAndAFullBarUnlocksTheItemItWorkedTowards) {
    struct Case {
        const char* name;
        std::int32_t openUnits, experience; ///< Before the win, worth 50.
        bool isSuccess;
        std::int32_t start, end, item; ///< The result.
        std::int32_t openAfter, experienceAfter;
    };
    constexpr std::int32_t maxInt = std::numeric_limits<std::int32_t>::max();
    for (const Case& c : {
             // The bar holds 100: 80 + 50 passes it, so the bar ends at 100, item 2 is unlocked,
             // the count rises to 3 and the stored experience restarts at 0, dropping the surplus
             // of 30.
             Case{"fills", 2, 80, true, 80, 100, 2, 3, 0},
             Case{"grows", 2, 40, true, 40, 90, 2, 2, 90},
             Case{"everything unlocked", 4, 30, false, 0, 0, 0, 4, 30},
             Case{"a broken save's negative count works towards the first item", -3, 60, true, 60, 100, 0, 1,
                  0},
             Case{"a huge experience fills without overflowing", 1, maxInt, true, maxInt, 100, 1, 2, 0},
         }) {
        SCOPED_TRACE(c.name);
        // The single row for level 0 also covers level 7, so a win is worth 50 in each case.
        const PlayerExperienceConfig config = WithTable({{0, 50}}, 4);
        PlayerSaves saves{c.openUnits, c.experience};
        const auto r = PlayerSavesExtension::AddPlayerExperience(saves, config, 7);
        EXPECT_EQ(r.isSuccess, c.isSuccess);
        EXPECT_EQ(r.startExperience, c.start);
        EXPECT_EQ(r.endExperience, c.end);
        EXPECT_EQ(r.currentUnlockItemId, c.item);
        EXPECT_EQ(saves.openUnitsCount, c.openAfter);
        EXPECT_EQ(saves.experience, c.experienceAfter);
    }
}

} // namespace
} // namespace Client
