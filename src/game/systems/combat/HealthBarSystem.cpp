#include "game/systems/combat/HealthBarSystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"
#include "game/views/HealthBar_InstanceCanvas.h"

namespace Client {

using namespace Components;

void HealthBarSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Damage, Health, HealthBar>>()) {
        const Health& health = world.Get<Health>(e);
        if (HealthBar_InstanceCanvas* bar = world.Get<HealthBar>(e).view.Get())
            bar->SetFillAmount(health.max > 0 ? float(health.cur) / float(health.max) : 0.0f);
    }
}

} // namespace Client
