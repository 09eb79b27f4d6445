#pragma once

#include "ecs/System.h"
#include "ecs/World.h"

namespace Client {

class CanvasView;
class GameService;
class MoneyService;
struct LevelSaves;

/// Routes the lobby's clicks: "lobby.settings" opens the settings screen unless it is open,
/// "debug_window_open" the level's debug window unless it is open.
class UiClickRouterSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void OpenSettings(Ecs::World& world);
    void OpenDebugWindow(Ecs::World& world);

    CanvasView* _canvasView = nullptr;
    GameService* _gameService = nullptr;
    MoneyService* _moneyService = nullptr;
    LevelSaves* _levelSaves = nullptr;
};

} // namespace Client
