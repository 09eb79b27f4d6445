#pragma once

#include "ecs/Entity.h"
#include "ecs/System.h"
#include "ecs/World.h"

namespace Engine {
class EventReporter;
class Input;
class SceneManager;
struct Time;
} // namespace Engine

namespace Client {

class AnalyticsService;
class AppLovin;
class CanvasView;
class GameService;
class SceneData;
struct Config;
struct LevelSaves;
struct UpgradeSaves;

namespace Components {
struct Game;
}

/// Drives one level from the lobby through play to failure, or hands victory to the win sequence;
/// its level set-up operations build and tear down the pieces of the level.
class GameSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Init(Ecs::Systems& systems) override;
    void Run(Ecs::Systems& systems) override;

private:
    void Lobby(Components::Game& game);
    void Play(Ecs::Entity gameEntity, Components::Game& game);
    void Fail(Components::Game& game);
    void AnalyticsLevelStart();

    // Level set-up.
    void BannerShow();
    void TapToStartTutorialCreate();
    void SpecialUnitButtonTutorialCreate(bool upgradePopupShown);
    Ecs::Entity UpgradePopupShow();
    Ecs::Entity SpecialUnitButtonShow();
    void SlingshotHide();
    void InitUi();
    void SlingshotShow();
    Ecs::Entity SlingshotCreate();
    void WavePointsCreate();
    void CreateDoor();
    void ReloadLevel();
    /// A new entity carrying `component`.
    template <class T> Ecs::Entity NewEntityWith(const T& component) {
        Ecs::Entity e = _world->NewEntity();
        _world->Get<T>(e) = component;
        return e;
    }

    Ecs::World* _world = nullptr;
    SceneData* _sceneData = nullptr;
    GameService* _gameService = nullptr;
    CanvasView* _canvasView = nullptr;
    LevelSaves* _levelSaves = nullptr;
    const UpgradeSaves* _upgradeSaves = nullptr;
    const Config* _config = nullptr;
    AppLovin* _appLovin = nullptr;
    AnalyticsService* _analyticsService = nullptr;
    Engine::EventReporter* _reporter = nullptr;
    const Engine::Input* _input = nullptr;
    const Engine::Time* _time = nullptr;
    Engine::SceneManager* _scenes = nullptr;
};

} // namespace Client
