#pragma once

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Engine {
class ContentLibrary;
}

namespace Client {

class AnalyticsService;
class CanvasView;
class GameService;
class GameSnapshot;
class PlayerUpgradeService;
class SceneData;
struct Config;
struct SoundMoments;

/// On every level scene: builds the level's world and its pipeline, hands the systems their shared
/// objects, runs the pipeline once per frame, and saves when the application loses focus or quits.
class GameStartup : public Engine::Behaviour {
public:
    Engine::Ref<SceneData> sceneData;
    Config* config = nullptr;
    SoundMoments* soundMoments = nullptr;
    Engine::ContentLibrary* library = nullptr; ///< Templates by name.
    Engine::Ref<CanvasView> canvasView;

    GameStartup();
    ~GameStartup() override;

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    /// The level's world, while the pipeline exists (tools read it for snapshots).
    Ecs::World* World() const { return _world.get(); }

private:
    std::unique_ptr<Ecs::World> _world;
    std::unique_ptr<Ecs::Systems> _systems;
    std::unique_ptr<GameService> _gameService;
    std::unique_ptr<AnalyticsService> _analyticsService;
    std::unique_ptr<GameSnapshot> _snapshot;
    std::unique_ptr<PlayerUpgradeService> _playerUpgradeService;
};

} // namespace Client
