#pragma once

#include "ecs/System.h"

namespace Engine {
class Input;
}

namespace Client {

class CanvasView;
class MoneyService;

/// Credits the coins that reach the counter and keeps the coin labels on the balance.
class CoinCollectSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Init(Ecs::Systems& systems) override;
    void Run(Ecs::Systems& systems) override;

private:
    CanvasView* _canvas = nullptr;
    MoneyService* _moneyService = nullptr;
    const Engine::Input* _input = nullptr;
};

} // namespace Client
