/*
 * Checks how a burst of money is split into flying coins, when those coins arrive, and what
 * becomes of them when the level ends. A command entity asks for a burst; a run of the system
 * turns it into moving coins, and later runs carry them to their finish events. Money stays
 * untouched along the way and is credited here only by Destroy.
 */
#include "game/systems/ui/CoinParticlesSystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/Runtime.h"
#include "game/components/Coins.h"
#include "game/core/save/MoneyService.h"
#include "game/systems/EcsWorldExtension.h"
#include "game/views/CanvasView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace Client {
namespace {

using namespace Components;

class CoinParticlesSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        systems.Add<CoinParticlesSystem>();
        systems.Inject(canvas).Inject(money).Inject(runtime.GetTime()).Inject(runtime.GetRandom());
        ASSERT_TRUE(systems.Init().empty());
    }
    void Burst(std::int32_t amount, std::int32_t countCoins) {
        auto& cmd = world.Get<CoinsAddOfWorldCmd>(world.NewEntity());
        cmd.amount = amount;
        cmd.countCoins = countCoins;
    }
    std::vector<std::int32_t> Shares() {
        std::vector<std::pair<float, std::int32_t>> coins; // by start: the first coin waits least
        // A waiting coin's time is negative, so its negation is the delay before it starts, and
        // sorting by that puts the earliest coin first.
        for (Ecs::Entity e : world.Filter<Ecs::Inc<CoinMoveComponent>>())
            coins.emplace_back(-world.Get<CoinMoveComponent>(e).time, world.Get<CoinMoveComponent>(e).amount);
        std::ranges::sort(coins);
        std::vector<std::int32_t> shares;
        for (const auto& coin : coins)
            shares.push_back(coin.second);
        return shares;
    }

    Engine::Runtime runtime;
    CanvasView& canvas = runtime.Scenes().CreateObject("Canvas").AddBehaviour<CanvasView>();
    MoneyService money;
    Ecs::World world;
    Ecs::Systems systems{world};
};

TEST_F(CoinParticlesSystemTest, TheFirstCoinCarriesTheRemainder) {
    struct Case {
        std::int32_t amount, countCoins;
        std::vector<std::int32_t> shares;
    };
    // The amount is divided in whole numbers and the first coin takes what is left over: 100 / 8
    // is 12 with 4 over, so 16 and seven times 12. For 5 / 8 the share is 0 and the first coin
    // takes all 5. A count of 0 is handled as one coin.
    for (const Case& c :
         {Case{100, 8, {16, 12, 12, 12, 12, 12, 12, 12}}, Case{5, 8, {5, 0, 0, 0, 0, 0, 0, 0}},
          Case{40, 1, {40}}, Case{40, 0, {40}}, Case{0, 2, {0, 0}}}) {
        Burst(c.amount, c.countCoins);
        systems.Run();
        EXPECT_EQ(Shares(), c.shares) << c.amount << " in " << c.countCoins;
        // Removes this case's coins, which Shares would otherwise list with the next case's.
        world.DelAll<CoinMoveComponent>();
    }
}

TEST_F(CoinParticlesSystemTest, EachCoinArrivesOneSecondAfterItsStartAndTheLastOfEightAfter1175Milliseconds) {
    EcsWorldExtension::AddCoinsParticle(world, 100, glm::vec3(0), CoinsAddOfWorldCmd::Space::CameraCanvas);
    systems.Run(); // spawned; they move from the next run
    std::vector<int> arrivalFrames;
    // Eighty frames are about 1.33 s, enough for the last coin at 1.175 s, and the limit ends the
    // loop if a coin never arrives.
    for (int frame = 1; frame <= 80 && arrivalFrames.size() < 8; ++frame) {
        runtime.Frame(1.0f / 60, 1.0f / 60, false);
        systems.Run();
        for (std::size_t i = 0; i < world.Count<CoinMoverFinishEvent>(); ++i)
            arrivalFrames.push_back(frame);
    }
    ASSERT_EQ(arrivalFrames.size(), 8u);
    // A second of sixtieths may fall a rounding short of 1; the last coin starts 0.175 s later.
    EXPECT_NEAR(arrivalFrames.front(), 60, 1);
    // 0.175 s is 10.5 frames at 60 a second, and arrivals fall on whole frames, so 10 or 11 must
    // both pass.
    EXPECT_NEAR(arrivalFrames.back() - arrivalFrames.front(), 10.5, 0.6);
    EXPECT_EQ(money.Amount(), 0); // crediting is the collector's
}

TEST_F(CoinParticlesSystemTest, CoinsStillInFlightWhenTheLevelGoesAreCredited) {
    EcsWorldExtension::AddCoinsParticle(world, 27, glm::vec3(0), CoinsAddOfWorldCmd::Space::CameraCanvas);
    systems.Run();
    EcsWorldExtension::AddCoinsParticle(world, 10, glm::vec3(0), CoinsAddOfWorldCmd::Space::CameraCanvas);
    systems.Destroy(); // one burst in the air, one not yet started
    // 27 + 10: coins already spawned and a command that no run has handled both count.
    EXPECT_EQ(money.Amount(), 37);
}

} // namespace
} // namespace Client
