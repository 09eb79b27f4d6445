/*
 * Takes each entity's Damage from its Health, stops at zero, marks the emptied ones with
 * HealthZeroEvent and tells an Ai that it was hit.
 */
#include "game/systems/combat/DamageSystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"

namespace Client {

using namespace Components;

void DamageSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Damage, Health>>()) {
        Health& health = world.Get<Health>(e);
        // Subtracted in 64 bits so a huge amount can't wrap: 30 health less 50 gives -20, stored
        // as 0.
        const std::int64_t rest = std::int64_t(health.cur) - world.Get<Damage>(e).amount;
        health.cur = rest > 0 ? std::int32_t(rest) : 0;
        if (rest < 1)
            world.Get<HealthZeroEvent>(e);
        if (world.Has<Ai>(e))
            world.Get<Ai>(e).selfHit = true;
    }
}

} // namespace Client
