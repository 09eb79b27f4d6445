#include "game/systems/slingshot/ProjectileHits.h"

#include "ecs/World.h"
#include "engine/physics/Collider.h"
#include "game/components/Combat.h"
#include "game/core/GameService.h"

namespace Client {

ProjectileHit ProjectileHit::Of(const GameService& gameService, const Engine::Collider& collider) {
    const Ecs::Entity registered = gameService.FindCollider(&collider);
    if (Ecs::IsAlive(registered))
        return {registered, nullptr};
    return {};
}

void AddProjectileDamage(Ecs::World& world, Ecs::Entity entity, int amount, bool isArrow) {
    if (!world.IsAlive(entity))
        return;
    Components::Damage& damage = world.Get<Components::Damage>(entity);
    damage.amount += amount;
    damage.isArrow = damage.isArrow || isArrow;
}

} // namespace Client
