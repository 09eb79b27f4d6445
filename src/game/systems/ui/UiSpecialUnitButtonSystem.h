#pragma once

#include "ecs/Entity.h"
#include "ecs/System.h"
#include "ecs/World.h"

namespace Engine {
class Random;
}

namespace Client {

class AppLovin;
class CanvasView;
class GameService;
struct LevelSaves;
struct SpecialUnitButtonConfig;

/// The lobby's special unit offer: shows a unit drawn from the level's list on request and grants
/// it on a click (on the second level) or for a rewarded video (from the third on); the granted
/// unit heads the slingshot queue of the level. Hides the button on Hide.
class UiSpecialUnitButtonSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void Show();
    void UpdateActiveView();
    void WaitClick();
    void WaitRv();
    void HideRun();
    void ApplyUnit(Ecs::Entity entity);
    bool Clicked() const;

    Ecs::World* _world = nullptr;
    CanvasView* _canvas = nullptr;
    const SpecialUnitButtonConfig* _config = nullptr;
    GameService* _gameService = nullptr;
    AppLovin* _appLovin = nullptr;
    const LevelSaves* _levelSaves = nullptr;
    Engine::Random* _random = nullptr;
};

} // namespace Client
