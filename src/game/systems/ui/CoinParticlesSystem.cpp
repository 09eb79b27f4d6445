/*
 * Turns each reward command into a burst of coin entities, moves them towards their counter and
 * replaces each arrived coin with a finish event carrying its part of the reward. The money
 * travels in the coin entities and the pictures only follow them, so a missing view or picture
 * does not stop a payment. Whatever is still flying or not yet spawned when the system is
 * destroyed is paid straight to the MoneyService.
 */
#include "game/systems/ui/CoinParticlesSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Coins.h"
#include "game/core/save/MoneyService.h"
#include "game/views/CanvasView.h"
#include "game/views/CoinPartilcesView.h"

#include <algorithm>
#include <limits>

namespace Client {

using namespace Components;

namespace {
constexpr float kCoinDelay = 0.025f; ///< Seconds between the starts of two coins of one burst.
constexpr int kCounterCoinKind = 0;  ///< Only coins that fly to the coin counter are credited.
} // namespace

void CoinParticlesSystem::Inject(const Ecs::Shared& shared) {
    _canvas = &shared.Get<CanvasView>();
    _moneyService = &shared.Get<MoneyService>();
    _time = &shared.Get<Engine::Time>();
    _random = &shared.Get<Engine::Random>();
}

void CoinParticlesSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    // Last run's finish events go first, so each one lives for exactly one cycle and can be read
    // by any step in between.
    world.DelAll<CoinMoverFinishEvent>();
    MoveCoins(world);
    // Spawning follows moving, so a new coin keeps its full start delay instead of losing a frame
    // of it at once.
    SpawnBursts(world);
}

void CoinParticlesSystem::MoveCoins(Ecs::World& world) {
    const CoinPartilcesView* view = _canvas->coinPartilcesView.Get();
    const float dt = _time->smoothDeltaTime;
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CoinMoveComponent>>()) {
        CoinMoveComponent& coin = world.Get<CoinMoveComponent>(e);
        coin.time += dt;
        // Without a view the coin moves linearly. The clamp keeps it between start and target,
        // also while its time is still negative.
        const float f = std::clamp(view ? view->EvaluateMoveCurve(coin.time) : coin.time, 0.0f, 1.0f);
        const glm::vec2 p = coin.startPosition + (coin.targetPosition - coin.startPosition) * f;
        if (Engine::SceneObject* picture = coin.transform.Get())
            picture->SetLocalPosition({p, 0});
        // Time 1 is the arrival. A coin that started at -0.1 therefore arrives after 1.1 seconds.
        if (coin.time < 1)
            continue;
        if (Engine::SceneObject* picture = coin.transform.Get())
            picture->GetScene().Manager().Destroy(*picture);
        world.Get<CoinMoverFinishEvent>(world.NewEntity()) = {coin.amount, coin.id};
        world.DelEntity(e);
    }
}

void CoinParticlesSystem::SpawnBursts(Ecs::World& world) {
    const CoinPartilcesView* view = _canvas->coinPartilcesView.Get();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CoinsAddOfWorldCmd>>()) {
        // Taken by value because the command's entity is deleted on the next line while its fields
        // are still needed below.
        const CoinsAddOfWorldCmd cmd = world.Get<CoinsAddOfWorldCmd>(e);
        world.DelEntity(e);
        glm::vec2 origin(cmd.position);
        glm::vec2 target = origin;
        if (view) {
            origin = cmd.space == CoinsAddOfWorldCmd::Space::World ? view->WorldToParent(cmd.position)
                                                                   : view->ToParent(cmd.position);
            view->TargetPosition(cmd.id, target);
        }
        // A count of 0, 1 or less gives one coin with the whole amount, which also keeps the
        // division below valid.
        const std::int32_t n = cmd.countCoins < 2 ? 1 : cmd.countCoins;
        const std::int32_t share = cmd.amount / n;
        // The first coin takes what the integer division leaves over, so the burst adds up to the
        // reward: 10 over 3 coins gives a share of 3 and a first coin of 10 - 2 * 3 = 4. With 2
        // over 5 coins the share is 0 and the first coin carries both.
        const std::int32_t first =
            std::int32_t(std::max<std::int64_t>(0, std::int64_t(cmd.amount) - std::int64_t(n - 1) * share));
        const float radius = view ? view->burstRadius : 0.0f;
        for (std::int32_t i = 0; i < n; ++i) {
            CoinMoveComponent& coin = world.Get<CoinMoveComponent>(world.NewEntity());
            coin.targetPosition = target;
            coin.startPosition = origin + _random->InsideUnitCircle() * radius;
            coin.transform = view ? view->Instantiate(cmd.id, coin.startPosition) : nullptr;
            // A negative time is the wait before take-off: coin 4 starts at -0.1 and so leaves 0.1
            // seconds after coin 0.
            coin.time = -kCoinDelay * float(i);
            coin.amount = i == 0 ? first : share;
            coin.id = cmd.id;
        }
    }
}

void CoinParticlesSystem::Destroy(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    std::int64_t inFlight = 0;
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CoinMoveComponent>>()) {
        const CoinMoveComponent& coin = world.Get<CoinMoveComponent>(e);
        if (coin.id == kCounterCoinKind)
            inFlight += coin.amount;
    }
    // Commands that have not become coins yet count too, with a negative amount taken as 0.
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CoinsAddOfWorldCmd>>()) {
        const CoinsAddOfWorldCmd& cmd = world.Get<CoinsAddOfWorldCmd>(e);
        if (cmd.id == kCounterCoinKind)
            inFlight += std::max(cmd.amount, 0);
    }
    if (inFlight > 0)
        _moneyService->Add(
            std::int32_t(std::min<std::int64_t>(inFlight, std::numeric_limits<std::int32_t>::max())));
}

} // namespace Client
