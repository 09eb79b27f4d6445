/*
 * Copies the slingshot's reload progress onto the canvas's bar on each run, taking the first
 * slingshot found and passing its ReloadFill straight to the bar. Inject must come first, as Run
 * uses the canvas pointer without checking it.
 */
#include "game/systems/ui/UiSlingshotCooldownSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/ui/UiImage.h"
#include "game/components/Slingshot.h"
#include "game/components/Ui.h"
#include "game/systems/slingshot/SlingshotExtension.h"
#include "game/views/CanvasView.h"

namespace Client {

using namespace Components;

void UiSlingshotCooldownSystem::Inject(const Ecs::Shared& shared) {
    _canvas = &shared.Get<CanvasView>();
}

void UiSlingshotCooldownSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    if (world.Filter<Ecs::Inc<UiSlingshotCooldown>>().Empty())
        return;
    Engine::UiImage* bar = _canvas->slingshotBarImage.Get();
    if (!bar)
        return;
    Ecs::Filter& slingshots = world.Filter<Ecs::Inc<Slingshot>>();
    // Without a slingshot the bar is written to 0, so it does not keep the last fill drawn.
    if (slingshots.Empty()) {
        bar->SetFillAmount(0);
        return;
    }
    const Ecs::Entity e = *slingshots.begin();
    bar->SetFillAmount(Systems::SlingshotExtension::ReloadFill(world, e, world.Get<Slingshot>(e)));
}

} // namespace Client
