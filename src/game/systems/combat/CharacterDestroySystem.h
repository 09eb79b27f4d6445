#pragma once

#include "ecs/System.h"

#include <vector>

namespace Engine {
class Collider;
class SceneManager;
} // namespace Engine
namespace Tavrine {
struct PoolService;
}

namespace Client {

class GameService;

/// Ends the characters whose health reached zero: they leave their team, fall, grey and lose
/// their colliders and navigation, and their bodies are handed to their removal. Tells the wave
/// points when the enemy team is wiped out, and raises EnemyAllDeadEvent once during play when
/// no wave point and no enemy is left.
class CharacterDestroySystem : public Ecs::System {
public:
    static constexpr float kLieSeconds = 3;           ///< A body lies this long before it sinks.
    static constexpr float kHorsemanSlideSeconds = 3; ///< A fallen rider slides off its mount.

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    GameService* _gameService = nullptr;
    Engine::SceneManager* _scenes = nullptr;
    Tavrine::PoolService* _pools = nullptr;
    std::vector<Engine::Collider*> _colliders; ///< Reused for every death.
    bool _enemyAllDeadRaised = false;
};

} // namespace Client
