#pragma once

#include "ecs/System.h"

namespace Ecs {
class World;
}

#include <array>

namespace Engine {
class Collider;
class PhysicsWorld;
struct Time;
} // namespace Engine

namespace Tavrine {
class PoolService;
class TrailService;
} // namespace Tavrine

namespace Client {

class GameService;
class SceneData;
struct Config;

namespace Components {
struct ProjectileStone;
}

/// Stones in flight: a trail on their first frame, and on their first contact a burst that
/// damages every character within the blast radius, friend or foe, once per collider. A stone that
/// never touches anything is cleared after 10 s, like an arrow.
class ProjectileStoneSystem : public Ecs::System {
public:
    static constexpr float maxLifetime = 10; ///< Seconds of flight before a stone is cleared.

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void Burst(Ecs::World& world, const Components::ProjectileStone& stone);
    void Release(Components::ProjectileStone& stone);

    const Config* _config = nullptr;
    const SceneData* _sceneData = nullptr;
    const GameService* _gameService = nullptr;
    Tavrine::PoolService* _pools = nullptr;
    Tavrine::TrailService* _trails = nullptr;
    const Engine::PhysicsWorld* _physics = nullptr;
    const Engine::Time* _time = nullptr;
    std::array<Engine::Collider*, 16> _colliders{}; ///< Overlap results; colliders past 16 are ignored.
};

} // namespace Client
