/*
 * Steps WavePointSystem through single frames and checks when a point releases its waves, how many
 * soldiers each brings and when the point itself goes. The system is initialised once per test;
 * after that Point() adds wave points, Frame() moves the clock and runs the systems, and
 * Released() reads the outcome from gameService.teamBTransforms. The config and upgrades are
 * shared with the running system, so a test may change them between frames. The last test stands
 * apart and checks the round number that decides how many extra waves a point gets.
 */
#include "game/systems/game/WavePointSystem.h"

#include "engine/core/Log.h"
#include "game/components/WavePoint.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/UpgradeSaves.h"
#include "game/systems/EcsExtension.h"
#include "game/systems/combat/CombatFixture.h"
#include "game/views/EnemyWavePoint.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;
using Method = WavePointSharedConfig::GetWaveUnitsCountConfig::Method;

struct WavePointSystemTest : CombatTest::CombatFixture, ::testing::Test {
    WavePointSystemTest() {
        // The removal is added after the system, so a skip command lives through one run of it and
        // is gone before the next.
        systems.Add<WavePointSystem>().DelHere<WavePointSkipTimerCmd>();
        systems.Inject(gameService)
            .Inject(config)
            .Inject(upgrades)
            .Inject(Scenes())
            .Inject(runtime.GetRandom())
            .Inject(runtime.GetTime());
        EXPECT_TRUE(EcsTests::InitAllSteps(systems));
        soldier = Template({});
    }
    /// A wave point of `waves` (delay, count) at round `round`, made as the level set-up makes it.
    Ecs::Entity Point(const std::vector<std::pair<float, int>>& waves, int round = 0, bool increment = true) {
        EnemyWavePoint& view = Scenes().CreateObject("Point").AddBehaviour<EnemyWavePoint>();
        view.useIncrementWaveCountWithLevel = increment;
        for (const auto& [delay, count] : waves)
            view.list.push_back({delay, soldier.get(), count, false});
        const Ecs::Entity e = world.NewEntity();
        world.Get<WavePoint>(e).Init(round, &view);
        return e;
    }
    // The clock moves before the systems run, so a frame of 1.5 s counts in full within the same
    // call and can release a wave with a delay of 1 s.
    void Frame(float seconds = dt) {
        runtime.Frame(seconds, seconds, false);
        systems.Run();
    }
    // A running total, so tests that go through several cases clear the list before each one.
    std::size_t Released() const { return gameService.teamBTransforms.size(); }

    static constexpr float dt = 0.1f;
    UpgradeSaves upgrades;
    std::unique_ptr<Engine::Template> soldier;
};

TEST_F(WavePointSystemTest, WavesComeOnTheirDelaysAndTheLastTakesItsPointWithIt) {
    // Three waves of 2, 5 and 5 s after one pass through the levels: a fourth, the first again.
    const Ecs::Entity point = Point({{2, 1}, {5, 2}, {5, 3}}, 1);
    std::vector<std::pair<float, std::size_t>> releases;
    // 160 frames are 16 s, enough for the last release at about 14.1 s; the limit ends the loop if
    // the point never goes.
    for (int i = 1; i <= 160 && world.IsAlive(point); ++i) {
        const std::size_t before = Released();
        Frame();
        if (Released() == before)
            continue;
        releases.emplace_back(float(i) * dt, Released() - before);
        for (std::size_t k = before; k < Released(); ++k) {
            const glm::vec3 at = gameService.teamBTransforms[k]->Position();
            EXPECT_LE(std::abs(at.x), WavePointSystem::kSpread + 1e-4f) << "across the point's right axis";
            EXPECT_NEAR(at.z, 0, 1e-3f);
        }
    }
    ASSERT_EQ(releases.size(), 4u);
    const std::pair<float, std::size_t> expected[] = {{2.1f, 1}, {7.1f, 2}, {12.1f, 3}, {14.1f, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        // Delays add up to 2, 7, 12 and 14 s, and a wave comes on the first frame past its delay.
        // Rounding in the summed steps of 0.1 can shift that by a frame, hence the tolerance of
        // just over one.
        EXPECT_NEAR(releases[i].first, expected[i].first, dt * 1.01f) << i;
        EXPECT_EQ(releases[i].second, expected[i].second) << i;
    }
    EXPECT_FALSE(world.IsAlive(point)) << "gone with its fourth wave";
}

TEST_F(WavePointSystemTest, EdgesOfAPointsWaves) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, int>> waves;
        bool active = true;
        bool increment = true;
        int round = 0;
        float seconds; ///< One frame of this length.
        std::size_t released;
        bool pointLeft;
    };
    // A delay of 0.5 is exact in binary, so that case lands on its limit without rounding. In the
    // last case round 3 makes 1 + 3 = 4 waves, of which one frame of 1.5 s releases the first, and
    // the point stays for the others.
    const Case cases[] = {
        {.name = "one wave: released and gone in one run",
         .waves = {{1, 2}},
         .seconds = 1.5f,
         .released = 2,
         .pointLeft = false},
        {.name = "a delay of 0 comes on the first frame",
         .waves = {{0, 1}, {5, 1}},
         .seconds = dt,
         .released = 1,
         .pointLeft = true},
        {.name = "exactly the delay is not past it",
         .waves = {{0.5f, 1}, {5, 1}},
         .seconds = 0.5f,
         .released = 0,
         .pointLeft = true},
        {.name = "a count of 0 releases nobody yet counts",
         .waves = {{1, 0}},
         .seconds = 1.5f,
         .released = 0,
         .pointLeft = false},
        {.name = "an inactive point stays and releases nothing",
         .waves = {{0, 1}},
         .active = false,
         .seconds = 1.5f,
         .released = 0,
         .pointLeft = true},
        {.name = "without increments no extra wave",
         .waves = {{1, 1}},
         .increment = false,
         .round = 3,
         .seconds = 1.5f,
         .released = 1,
         .pointLeft = false},
        {.name = "with increments one more per pass",
         .waves = {{1, 1}},
         .round = 3,
         .seconds = 1.5f,
         .released = 1,
         .pointLeft = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameService.teamBTransforms.clear();
        const Ecs::Entity point = Point(c.waves, c.round, c.increment);
        world.Get<WavePoint>(point).view->isActive = c.active;
        Frame(c.seconds);
        EXPECT_EQ(Released(), c.released);
        EXPECT_EQ(world.IsAlive(point), c.pointLeft);
        // A point left over would act in the next case: the one with 0.5 s counted against a delay
        // of 0.5 would release its soldier where none is expected.
        if (world.IsAlive(point))
            world.DelEntity(point);
    }
}

TEST_F(WavePointSystemTest, AClearedFieldCallsEveryWaitingPointsNextWaveAtOnce) {
    const Ecs::Entity a = Point({{30, 1}, {30, 1}, {1, 1}});
    const Ecs::Entity b = Point({{30, 2}, {30, 1}});
    Frame();
    // Get adds the command to the new entity. It belongs to no point, so both hear it: 1 + 2 = 3
    // soldiers come after 0.2 s instead of 30.
    world.Get<WavePointSkipTimerCmd>(world.NewEntity());
    Frame();
    EXPECT_EQ(Released(), 3u) << "both points' first waves";
    EXPECT_NEAR(world.Get<WavePoint>(a).time, WavePointSystem::kSkipHeadStart, 1e-5f)
        << "0.05 s already counted towards the next";
    EXPECT_EQ(world.Count<WavePointSkipTimerCmd>(), 0u) << "heard once";
    Frame();
    EXPECT_EQ(Released(), 3u);
    EXPECT_TRUE(world.IsAlive(b));
}

TEST_F(WavePointSystemTest, AnEmptyListIsLoggedAndItsPointRemoved) {
    // Opened before the point is made, so an error counts whether it comes then or during the
    // frame.
    Engine::LogCapture log;
    const Ecs::Entity point = Point({});
    Frame();
    EXPECT_FALSE(world.IsAlive(point));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "its wave list is empty"), 1);
}

TEST_F(WavePointSystemTest, WaveSizesFollowTheUnitsUpgradeByTheSharedRule) {
    struct Case {
        const char* name;
        Method method;
        int applyAbove, minuend, unitsLevel, count;
        bool ignoreOverride;
        int least, most; ///< Soldiers released.
    };
    // Method A adds the level less the minuend: 3 + 5 - 2 = 6. A level below the minuend takes
    // nothing off, so 3 stays 3 at level 1. Level 3 is not above 3, so that rule is not applied.
    // Method B disregards the 9 and gives 2 + 0 to 2 + 4.
    const Case cases[] = {
        {"A above the minuend", Method::A_StartCount_PlayerUnitsLevel, 0, 2, 5, 3, false, 6, 6},
        {"A at the minuend", Method::A_StartCount_PlayerUnitsLevel, 0, 2, 1, 3, false, 3, 3},
        {"not above the level that applies it", Method::A_StartCount_PlayerUnitsLevel, 3, 0, 3, 3, false, 3,
         3},
        {"a wave that ignores the rule", Method::A_StartCount_PlayerUnitsLevel, 0, 0, 5, 2, true, 2, 2},
        {"B: the level and 0 to 4 more", Method::B_PlayerUnitsLevel_Random, 0, 0, 2, 9, false, 2, 6},
        {"clamped to the most a wave may release", Method::A_StartCount_PlayerUnitsLevel, 0, 0, 5, 1000,
         false, WavePointSystem::kMaxSpawnCount, WavePointSystem::kMaxSpawnCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rule = config.wavePointSharedConfig.getWaveUnitsCountConfig;
        rule.method = c.method;
        rule.needPlayerUnitsLevelForApply = c.applyAbove;
        rule.methodAConfig.unitsLevelMinuend = c.minuend;
        upgrades.unitsLevel = c.unitsLevel;
        // One run settles a fixed size; a drawn one is tried 20 times, which tests its bounds but
        // not that both ends occur.
        for (int run = 0; run < (c.least == c.most ? 1 : 20); ++run) {
            gameService.teamBTransforms.clear();
            // With a delay of 0 and no second wave, the point releases and goes in the one frame,
            // leaving nothing for the next run.
            const Ecs::Entity point = Point({{0, c.count}});
            world.Get<WavePoint>(point).view->list[0].ignoreOverrideCount = c.ignoreOverride;
            Frame();
            EXPECT_GE(Released(), std::size_t(c.least));
            EXPECT_LE(Released(), std::size_t(c.most));
        }
        // The level's reserve of soldiers is sized by the most a wave releases, found without a draw.
        WavePointSystem reserve;
        // This instance is neither initialised nor run; it only needs the same config and upgrades
        // as the running system.
        reserve.Inject(systems.GetShared());
        EnemyWavePoint& view = Scenes().CreateObject("Point").AddBehaviour<EnemyWavePoint>();
        view.useIncrementWaveCountWithLevel = true;
        EXPECT_EQ(reserve.MostSpawnCount(view, c.count, c.ignoreOverride), c.most);
    }
}

TEST(WaveRoundTest, PassesThroughTheLevelListAreWholeDivisions) {
    Config config;
    config.level.levels.assign(10, "Level");
    LevelSaves saves;
    // Only the length of the list matters: with 10 levels, 9 / 10 gives 0, 10 / 10 gives 1 and 25
    // / 10 gives 2.
    for (const auto& [level, round] : {std::pair{0, 0}, {9, 0}, {10, 1}, {25, 2}}) {
        saves.level = level;
        EXPECT_EQ(Systems::EcsExtension::GetRoundCount(saves, config), round) << level;
    }
}

} // namespace
} // namespace Client
