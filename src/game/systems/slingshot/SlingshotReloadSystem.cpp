/*
 * Lowers each reload timer by the frame time and, once it drops below zero, replaces the reload
 * component with an event.
 */
#include "game/systems/slingshot/SlingshotReloadSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Time.h"
#include "game/components/Slingshot.h"

namespace Client {

using namespace Components;

void SlingshotReloadSystem::Inject(const Ecs::Shared& shared) {
    _time = &shared.Get<Engine::Time>();
}

void SlingshotReloadSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<SlingshotReload>>()) {
        SlingshotReload& reload = world.Get<SlingshotReload>(e);
        reload.timer -= _time->deltaTime;
        // A timer at exactly 0 still counts as reloading until a later frame takes it lower.
        if (reload.timer < 0) {
            world.Get<SlingshotReloadEvent>(e);
            // This removal is what makes IsCharged true; the reload reference must not be used
            // after it.
            world.Del<SlingshotReload>(e);
        }
    }
}

} // namespace Client
