#pragma once

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace Client {

struct Config;

/// On the start-up scene: waits briefly for the advertising SDK, then asks for the current level,
/// whose scene replaces the start-up scene.
class AppInitStartup : public Engine::Behaviour {
public:
    Config* config = nullptr; ///< The configuration root (read-only in play; shared by reference).

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// On real time: the load is asked for at the first check, one second apart, at which the SDK
    /// reports itself ready, or after the seventh check.
    Engine::Routine LevelLoadProcess();

    std::unique_ptr<Ecs::World> _world;
    std::unique_ptr<Ecs::Systems> _systems;
};

} // namespace Client
