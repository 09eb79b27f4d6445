// Saved values another tool may have written outside their meaning are clamped where the game uses
// them; the stored values stay as they are.
#include "game/core/save/LevelSaves.h"
#include "game/core/save/PlayerSaves.h"

#include <climits>
#include <gtest/gtest.h>

namespace Client {
namespace {

TEST(SavedValuesTest, TheLevelIsUsedWithinItsRange) {
    struct Case {
        std::int32_t stored, used, shown;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{41, 41, 42}, Case{-1, 0, 1}, Case{INT_MIN, 0, 1},
                          Case{INT_MAX, 999999, 1000000}}) {
        const LevelSaves saves{c.stored};
        EXPECT_EQ(LevelSavesExtension::GetLevel(saves), c.used) << c.stored;
        EXPECT_EQ(LevelSavesExtension::GetLevelForText(saves), c.shown) << c.stored;
    }
}

TEST(SavedValuesTest, OpenUnitsAreCountedWithinTheLockItems) {
    PlayerExperienceConfig config;
    config.lockItems.resize(3);
    for (const auto& [stored, used] : {std::pair{2, 2}, {3, 3}, {999, 3}, {-1, 0}})
        EXPECT_EQ(PlayerSavesExtension::GetUnlockUnitsCount(PlayerSaves{stored, 0}, config), used) << stored;
}

} // namespace
} // namespace Client
