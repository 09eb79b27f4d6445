/*
 * Deletes SlingshotProjectiles where SlingshotShotSystem left a removal mark, then the mark
 * itself; it must run after the queue update, which still reads the fired index.
 */
#include "game/systems/slingshot/SlingshotProjectilesSystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "game/components/Slingshot.h"

namespace Client {

using namespace Components;

void SlingshotProjectilesSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<SlingshotProjectilesRemove>>()) {
        world.Del<SlingshotProjectiles>(e);
        world.Del<SlingshotProjectilesRemove>(e);
    }
}

} // namespace Client
