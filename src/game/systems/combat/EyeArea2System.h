#pragma once

#include "ecs/System.h"

namespace Client {

class GameService;

/// Perception: keeps every character's living target and its distance, or finds the nearest
/// living enemy (the door for door-only enemies).
class EyeArea2System : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    GameService* _gameService = nullptr;
};

} // namespace Client
