/*
 * Deletes the wave points for as long as a WavePointDeleteAllCmd exists; the command is left in
 * place, so points added later go too.
 */
#include "game/systems/game/WavePointDeleteAllSystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "game/components/WavePoint.h"

namespace Client {

using namespace Components;

void WavePointDeleteAllSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    if (world.Filter<Ecs::Inc<WavePointDeleteAllCmd>>().Empty())
        return;
    for (Ecs::Entity e : world.Filter<Ecs::Inc<WavePoint>>())
        world.DelEntity(e);
}

} // namespace Client
