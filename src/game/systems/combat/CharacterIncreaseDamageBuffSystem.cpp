/*
 * Adds the striker's CharacterIncreaseDamageBuff amount to each prepared blow and leaves the buff
 * in place, so one buff strengthens several blows.
 */
#include "game/systems/combat/CharacterIncreaseDamageBuffSystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"

namespace Client {

using namespace Components;

void CharacterIncreaseDamageBuffSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CharacterDamagePrepare>>()) {
        CharacterDamagePrepare& blow = world.Get<CharacterDamagePrepare>(e);
        // The striker can die between preparing the blow and this run, so it is checked before its
        // buff is read.
        if (world.IsAlive(blow.selfEntity) && world.Has<CharacterIncreaseDamageBuff>(blow.selfEntity))
            blow.damageAmount += world.Get<CharacterIncreaseDamageBuff>(blow.selfEntity).amount;
    }
}

} // namespace Client
