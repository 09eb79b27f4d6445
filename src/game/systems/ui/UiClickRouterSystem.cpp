#include "game/systems/ui/UiClickRouterSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEvents.h"
#include "game/views/CanvasView.h"
#include "game/views/GameWidgets.h"
#include "game/views/SettingsScreen.h"

namespace Client {

void UiClickRouterSystem::Inject(const Ecs::Shared& shared) {
    _canvasView = &shared.Get<CanvasView>();
}

void UiClickRouterSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Engine::UiClickEvent>>()) {
        if (world.Get<Engine::UiClickEvent>(e).widgetName != Widgets::lobbySettings)
            continue;
        SettingsScreen* screen = _canvasView->settingsScreen.Get();
        // One settings screen at a time: another behaviour would stack a second set of subscriptions.
        if (!screen || screen->Object().ActiveSelf())
            continue;
        Engine::SceneObject& holder =
            _canvasView->Object().GetScene().CreateObject("SettingsScreenBehaviour");
        holder.AddBehaviour<SettingsScreenBehaviour>().Init(*screen, world);
    }
}

} // namespace Client
