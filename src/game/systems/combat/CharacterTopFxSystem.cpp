/*
 * Carries out the hide and show commands for effects over characters' heads, then moves the shown
 * effects to their anchors. Commands are entities of their own, deleted once carried out or once
 * their character is dead; the others stay for a later run. Hides go before shows, so a hide and a
 * show in one frame replace the old effect with the new one.
 */
#include "game/systems/combat/CharacterTopFxSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"
#include "game/core/pool/Pool.h"
#include "game/views/CharacterView.h"

namespace Client {

using namespace Components;

void CharacterTopFxSystem::Inject(const Ecs::Shared& shared) {
    _poolService = &shared.Get<Tavrine::PoolService>();
}

void CharacterTopFxSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CharacterTopFxHide>>()) {
        const Ecs::Entity character = world.Get<CharacterTopFxHide>(e).entity;
        if (!Ecs::IsAlive(character)) {
            world.DelEntity(e); // its character died, and its effect went back to the pool then
            continue;
        }
        // The command entity is kept, so a hide that came before its show takes effect once there
        // is something to hide.
        if (!world.Has<CharacterTopFx>(character))
            continue;
        if (Engine::SceneObject* fx = world.Get<CharacterTopFx>(character).transform.Get())
            _poolService->fx.Destroy(*fx);
        world.Del<CharacterTopFx>(character);
        world.DelEntity(e);
    }
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CharacterTopFxShow>>()) {
        const CharacterTopFxShow show = world.Get<CharacterTopFxShow>(e);
        if (!Ecs::IsAlive(show.entity) || !show.prefab) {
            world.DelEntity(e); // a show for the dead has nothing to show over
            continue;
        }
        // A character carries one effect at a time, so a second show stays queued until a hide
        // removes the first.
        if (!world.Has<Character>(show.entity) || world.Has<CharacterTopFx>(show.entity))
            continue;
        CharacterView* view = world.Get<Character>(show.entity).view.Get();
        if (!view)
            continue;
        CharacterTopFx& fx = world.Get<CharacterTopFx>(show.entity);
        // Without a special anchor point the effect follows the character's own object.
        fx.target = view->topFxPoint ? view->topFxPoint : Engine::ObjectRef(&view->Object());
        fx.transform = &_poolService->fx.Instantiate(*show.prefab);
        world.DelEntity(e);
    }
    // Runs after the shows, so an effect taken from the pool this frame is placed before the frame
    // ends.
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CharacterTopFx>>()) {
        const CharacterTopFx& fx = world.Get<CharacterTopFx>(e);
        Engine::SceneObject* effect = fx.transform.Get();
        const Engine::SceneObject* target = fx.target.Get();
        if (effect && target)
            effect->SetLocalPosition(target->Position());
    }
}

} // namespace Client
