/*
 * Checks upgrade prices, level lookup by id and bonus values against one fixed price table. A
 * service is built over a set of saved levels and a configuration; lookups by id reach into the
 * saves themselves, so a level raised through the service shows up in the caller's record. The
 * cases lean on the edges: negative levels, the largest integer and unknown ids.
 */
#include "game/core/PlayerUpgradeService.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace Client {
namespace {

constexpr std::int32_t maxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t minInt = std::numeric_limits<std::int32_t>::min();

UpgradeConfig ExampleConfig() {
    UpgradeConfig config;
    config.units.cost = {10, 20, 30, 15, 25};
    config.hp.cost = {1, 2, 3, 4, 5};
    config.hp.multiplier = 15;
    config.damage.cost = {100, 200, 300, 400, 500};
    config.damage.multipler = 3;
    return config;
}

// The expected prices fit 30 + (level - 2) * step past level 2. The step is 15 up to level 9, so
// level 9 costs 30 + 7 * 15 = 135, and 25 from level 10 on, applied to all levels past 2, so level
// 10 costs 30 + 8 * 25 = 230.
TEST(PlayerUpgradeServiceTest, ThePriceFollowsTheLevelWithTheJumpBetweenNineAndTen) {
    const UpgradeConfig config = ExampleConfig();
    struct Case {
        std::int32_t level;
        std::int32_t price;
    };
    for (const Case& c : {Case{0, 10}, Case{1, 20}, Case{2, 30}, Case{3, 45}, Case{9, 135}, Case{10, 230},
                          Case{11, 255}, Case{-1, 10}, Case{minInt, 10}, Case{maxInt, maxInt}})
        EXPECT_EQ(config.units.cost.Get(c.level), c.price) << "level " << c.level;
}

TEST(PlayerUpgradeServiceTest, EachIdReadsItsOwnLevelAndPrice) {
    const UpgradeConfig config = ExampleConfig();
    UpgradeSaves saves{1, 2, 3};
    PlayerUpgradeService service(saves, config);
    EXPECT_EQ(service.GetCostWithId(PlayerUpgradeService::unitsId), 20);
    EXPECT_EQ(service.GetCostWithId(PlayerUpgradeService::hpId), 3);
    EXPECT_EQ(service.GetCostWithId(PlayerUpgradeService::damageId), 300 + 400);

    // The increment goes through a returned reference, so it must change the saved hp level from 2
    // to 3 and leave its neighbours alone.
    ++service.GetLevelWithId(PlayerUpgradeService::hpId);
    EXPECT_EQ(saves.hpLevel, 3);
    EXPECT_EQ(saves.unitsLevel, 1);
    EXPECT_EQ(saves.damageLevel, 3);
    for (int id : {-1, 3})
        EXPECT_THROW(
            {
                try {
                    service.GetLevelWithId(id);
                } catch (const std::invalid_argument& e) {
                    // The message is checked here and the exception thrown on, because
                    // EXPECT_THROW sees just the type.
                    EXPECT_STREQ(e.what(), "Invalid Id");
                    throw;
                }
            },
            std::invalid_argument);
}

TEST(PlayerUpgradeServiceTest, BonusesGrowWithTheLevelAndStayInRangeForAnySavedLevel) {
    const UpgradeConfig config = ExampleConfig();
    struct Case {
        std::int32_t level;
        std::int32_t hp;
        std::int32_t damage;
    };
    // Level 4 gives 4 * 15 = 60 hp and 4 * 3 = 12 damage; a negative level counts as 0, and a
    // product too large for 32 bits stops at the maximum.
    for (const Case& c : {Case{0, 0, 0}, Case{4, 60, 12}, Case{-5, 0, 0}, Case{maxInt, maxInt, maxInt}}) {
        UpgradeSaves saves{0, c.level, c.level};
        const PlayerUpgradeService service(saves, config);
        EXPECT_EQ(service.GetHpAdd(), c.hp) << "level " << c.level;
        EXPECT_EQ(service.GetDamageAdd(), c.damage) << "level " << c.level;
        EXPECT_EQ(saves.hpLevel, c.level); // the saved value stays as it was
    }
}

} // namespace
} // namespace Client
