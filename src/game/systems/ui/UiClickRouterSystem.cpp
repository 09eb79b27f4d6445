/*
 * Looks through the frame's click events and opens the settings screen or the debug window when
 * the matching widget was clicked. Each is run by a behaviour added to a fresh object in the
 * canvas's scene, which is then initialised with what it works on. Both openers first check
 * whether theirs is already open, so repeated clicks do no harm.
 */
#include "game/systems/ui/UiClickRouterSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEvents.h"
#include "game/core/GameService.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/MoneyService.h"
#include "game/views/CanvasView.h"
#include "game/views/GameDebugWindow.h"
#include "game/views/GameWidgets.h"
#include "game/views/SettingsScreen.h"

namespace Client {

void UiClickRouterSystem::Inject(const Ecs::Shared& shared) {
    _canvasView = &shared.Get<CanvasView>();
    _gameService = &shared.Get<GameService>();
    _moneyService = &shared.Get<MoneyService>();
    _levelSaves = &shared.Get<LevelSaves>();
}

void UiClickRouterSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    // The clicks are read and left in place, so other systems can react to the same ones.
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Engine::UiClickEvent>>()) {
        const std::string& name = world.Get<Engine::UiClickEvent>(e).widgetName;
        if (name == Widgets::lobbySettings)
            OpenSettings(world);
        else if (name == Widgets::debugWindowOpen)
            OpenDebugWindow(world);
    }
}

void UiClickRouterSystem::OpenSettings(Ecs::World& world) {
    SettingsScreen* screen = _canvasView->settingsScreen.Get();
    // One settings screen at a time: another behaviour would stack a second set of subscriptions.
    if (!screen || screen->Object().ActiveSelf())
        return;
    // The holder carries only the behaviour; the screen itself already exists in the canvas and is
    // passed to Init.
    Engine::SceneObject& holder = _canvasView->Object().GetScene().CreateObject("SettingsScreenBehaviour");
    holder.AddBehaviour<SettingsScreenBehaviour>().Init(*screen, world);
}

void UiClickRouterSystem::OpenDebugWindow(Ecs::World& world) {
    // The handle in GameService is the open flag: while it leads to a window, further clicks are
    // ignored.
    if (_gameService->gameDebugWindow.Get())
        return;
    Engine::SceneObject& holder = _canvasView->Object().GetScene().CreateObject("GameDebugWindow");
    GameDebugWindow& window = holder.AddBehaviour<GameDebugWindow>();
    window.Init({&world, _moneyService, _levelSaves});
    // Without this the check above would find nothing and a second click would open another
    // window. Once the handle gives null again, the window can be reopened.
    _gameService->gameDebugWindow = &window;
}

} // namespace Client
