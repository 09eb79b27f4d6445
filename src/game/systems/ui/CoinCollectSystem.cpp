/*
 * Adds up the coins whose flight ended, credits them to the balance in one call and, whenever the
 * balance is flagged dirty, redraws the coin label and raises a CoinChangeEvent. The finish events
 * stay until CoinParticlesSystem runs again, so this step must run once between two of its runs: a
 * second run would credit the same coins twice.
 */
#include "game/systems/ui/CoinCollectSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/input/Input.h"
#include "game/components/Coins.h"
#include "game/core/save/MoneyService.h"
#include "game/views/CanvasView.h"

namespace Client {

using namespace Components;

namespace {
constexpr int kCounterCoinKind = 0; ///< Only coins that fly to the coin counter are credited.
constexpr int kDevelopmentCoins = 100;
} // namespace

void CoinCollectSystem::Inject(const Ecs::Shared& shared) {
    _canvas = &shared.Get<CanvasView>();
    _moneyService = &shared.Get<MoneyService>();
    _input = &shared.Get<Engine::Input>();
}

void CoinCollectSystem::Init(Ecs::Systems&) {
    // Makes the first Run draw the balance even if no coin has arrived.
    _moneyService->isDirty = true;
}

void CoinCollectSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    std::int64_t arrived = 0;
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CoinMoverFinishEvent>>()) {
        const CoinMoverFinishEvent& coin = world.Get<CoinMoverFinishEvent>(e);
        if (coin.id == kCounterCoinKind)
            arrived += coin.amount;
    }
    // The sum is kept in 64 bits and capped at INT32_MAX, so a frame with many large coins cannot
    // wrap to a negative credit.
    if (arrived > 0)
        _moneyService->Add(std::int32_t(std::min<std::int64_t>(arrived, INT32_MAX)));
    if (_moneyService->isDirty) {
        _moneyService->isDirty = false;
        _canvas->SetCoinValue(_moneyService->Amount());
        world.Get<CoinChangeEvent>(world.NewEntity());
    }
    if (_input->GetKeyDown("9")) // development shortcut
        _moneyService->Add(kDevelopmentCoins);
}

} // namespace Client
