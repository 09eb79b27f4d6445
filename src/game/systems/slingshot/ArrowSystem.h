#pragma once

#include "ecs/System.h"

namespace Ecs {
class World;
}

namespace Engine {
class ContentLibrary;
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

/// Arrows in flight: the game moves them (with gravity unless told otherwise), and every 0.1 s
/// casts the stretch each flew since the last cast; the first thing met stops the arrow, which
/// sticks there and damages the door or the character it hit. Arrows that never hit go after 10 s.
class ArrowSystem : public Ecs::System {
public:
    static constexpr float period = 0.1f;      ///< Seconds between hit tests.
    static constexpr float maxLifetime = 10;   ///< Seconds of flight before an arrow is cleared.
    static constexpr float stuckDuration = 10; ///< Seconds a stuck arrow stays.

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void Lifetime(Ecs::World& world, float t);
    void HitTest(Ecs::World& world);

    const SceneData* _sceneData = nullptr;
    const GameService* _gameService = nullptr;
    const Config* _config = nullptr;
    Tavrine::PoolService* _pools = nullptr;
    Tavrine::TrailService* _trails = nullptr;
    const Engine::Time* _time = nullptr;
    const Engine::PhysicsWorld* _physics = nullptr;
    const Engine::ContentLibrary* _library = nullptr;
    float _raycastTime = 0;
};

} // namespace Client
