/*
 * Works out whom a projectile struck and gathers the damage on that entity, for arrows and stones
 * alike. An unresolved hit gives the null entity, which the damage function skips, so callers need
 * no check of their own.
 */
#include "game/systems/slingshot/ProjectileHits.h"

#include "ecs/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Combat.h"
#include "game/core/GameService.h"
#include "game/views/CharacterView.h"

namespace Client {

ProjectileHit ProjectileHit::Of(const GameService& gameService, const Engine::Collider& collider) {
    const Ecs::Entity registered = gameService.FindCollider(&collider);
    if (Ecs::IsAlive(registered))
        return {registered, nullptr};
    // A character's colliders sit on its object or below it; its view knows its entity.
    if (CharacterView* view = collider.Object().GetBehaviourInParent<CharacterView>())
        if (Ecs::IsAlive(view->ecsEntity))
            return {view->ecsEntity, &view->Object()};
    return {};
}

void AddProjectileDamage(Ecs::World& world, Ecs::Entity entity, int amount, bool isArrow) {
    if (!world.IsAlive(entity))
        return;
    Components::Damage& damage = world.Get<Components::Damage>(entity);
    // Summed, so hits of 5 and 3 before the component is consumed make 8.
    damage.amount += amount;
    // Once an arrow has contributed, a later stone does not clear the mark.
    damage.isArrow = damage.isArrow || isArrow;
}

} // namespace Client
