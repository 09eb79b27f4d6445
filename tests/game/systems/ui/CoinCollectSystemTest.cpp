/*
 * Checks that coins arriving at the counter are added to the balance and that the coin labels
 * follow it. Arrive creates the event a landed coin leaves, Run passes it through the collecting
 * system and clears it, and the tests then read the balance, the labels and the change events.
 */
#include "game/systems/ui/CoinCollectSystem.h"

#include "ecs/PipelineReady.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/UiLabel.h"
#include "game/components/Coins.h"
#include "game/core/save/MoneyService.h"
#include "game/views/CanvasView.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

class CoinCollectSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"lobbyCoins", "gameCoins"})
            canvas.coinLabels.emplace_back(
                &runtime.Scenes().CreateObject(name).AddBehaviour<Engine::UiLabel>());
        money.SetAmount(250);
        // Cleared so that the first run has to fill the labels without any pending change.
        money.isDirty = false;
        systems.Add<CoinCollectSystem>();
        systems.Inject(canvas).Inject(money).Inject(runtime.GetInput());
        ASSERT_TRUE(EcsTests::InitAllSteps(systems));
    }
    // In these tests id 0 is a coin bound for the counter, and another id is not credited.
    void Arrive(int amount, int id) {
        CoinMoverFinishEvent& coin = world.Get<CoinMoverFinishEvent>(world.NewEntity());
        coin.amount = amount;
        coin.id = id;
    }
    /// One pipeline run, after which this frame's one-frame records are gone as in the level.
    void Run() {
        systems.Run();
        // CoinChangeEvent is not cleared here, so its count is a running total over the test.
        world.DelAll<CoinMoverFinishEvent>();
    }
    std::string Label(std::size_t i) const { return canvas.coinLabels[i]->text; }

    Engine::Runtime runtime;
    CanvasView& canvas = runtime.Scenes().CreateObject("Canvas").AddBehaviour<CanvasView>();
    MoneyService money;
    Ecs::World world;
    Ecs::Systems systems{world};
};

TEST_F(CoinCollectSystemTest, TheFirstRunShowsTheBalanceOnEveryCoinLabel) {
    Run();
    EXPECT_EQ(Label(0), "250");
    EXPECT_EQ(Label(1), "250");
    EXPECT_EQ(world.Count<CoinChangeEvent>(), 1u);
    Run();
    EXPECT_EQ(world.Count<CoinChangeEvent>(), 1u); // nothing changed, nothing announced
}

TEST_F(CoinCollectSystemTest, CoinsReachingTheCounterAreCreditedInTheFrameTheyArrive) {
    Run();
    Arrive(16, 0);
    Arrive(12, 0);
    Arrive(40, 1); // flies elsewhere: not credited
    Run();
    // 250 + 16 + 12; the 40 with id 1 is left out.
    EXPECT_EQ(money.Amount(), 278);
    EXPECT_EQ(Label(0), "278");
    Arrive(0, 0); // a share of nothing changes nothing
    Run();
    // One from the first run and one for the two credited coins together.
    EXPECT_EQ(world.Count<CoinChangeEvent>(), 2u);
}

TEST_F(CoinCollectSystemTest, OtherChangesAndTheDevelopmentKeyReachTheLabelsOnTheNextRun) {
    Run();
    money.TakeIfIsSufices(200);
    runtime.GetInput().Push(Engine::InputEvent::Key(Engine::InputEvent::Type::KeyDown, "9"));
    // The pushed key needs a frame before the system can read it.
    runtime.Frame(0.016f, 0.016f, false);
    Run();
    // The 200 taken shows at once. The key's 100 is added after the labels are written, so the
    // balance is already 150 while they wait for the next run.
    EXPECT_EQ(Label(0), "50");
    EXPECT_EQ(money.Amount(), 150);
    Run();
    EXPECT_EQ(Label(1), "150");
}

} // namespace
} // namespace Client
