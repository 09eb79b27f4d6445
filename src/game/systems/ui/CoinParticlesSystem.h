#pragma once

#include "ecs/System.h"
#include "ecs/World.h"

namespace Engine {
class Random;
struct Time;
} // namespace Engine

namespace Client {

class CanvasView;
class MoneyService;

/// Spawns the coin pictures of each reward and flies them to their counter on smoothed time; a coin
/// that arrives raises CoinMoverFinishEvent with its share. Coins still in flight when the level's
/// world goes are credited then, so no reward the screen showed is lost.
class CoinParticlesSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;
    void Destroy(Ecs::Systems& systems) override;

private:
    void MoveCoins(Ecs::World& world);
    void SpawnBursts(Ecs::World& world);

    CanvasView* _canvas = nullptr;
    MoneyService* _moneyService = nullptr;
    const Engine::Time* _time = nullptr;
    Engine::Random* _random = nullptr;
};

} // namespace Client
