/*
 * Frame time gathers until it passes the period; the whole sum is then taken off each stuck
 * arrow's delay, and arrows with nothing left go back to the projectile pool. The static call ends
 * the wait early for arrows under one body and shares the same release step, so both paths hand
 * back the arrow and delete its entity together.
 */
#include "game/systems/slingshot/ArrowRemoveSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Projectiles.h"
#include "game/core/pool/Pool.h"

#include <cmath>

namespace Client {

using namespace Components;

namespace {

void Release(Ecs::World& world, Ecs::Entity stuck, Engine::SceneObject& arrow, Tavrine::PoolService& pools) {
    arrow.SetLocalScale({1, 1, 1});
    pools.projectile.Destroy(arrow);
    world.DelEntity(stuck);
}

} // namespace

void ArrowRemoveSystem::Inject(const Ecs::Shared& shared) {
    _pools = &shared.Get<Tavrine::PoolService>();
    _time = &shared.Get<Engine::Time>();
}

void ArrowRemoveSystem::Run(Ecs::Systems& systems) {
    _elapsed += _time->deltaTime;
    if (_elapsed <= period)
        return;
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<ArrowRemove>>()) {
        ArrowRemove& stuck = world.Get<ArrowRemove>(e);
        Engine::SceneObject* object = stuck.transform.Get();
        // With its object already gone, an arrow has nothing to give back to the pool, so just the
        // entity is deleted.
        if (!object) {
            world.DelEntity(e);
            continue;
        }
        // Delays shrink in steps of a little over 3 s, so a delay of 10 runs out on the fourth
        // clearing run after 7, 4 and 1 are left.
        stuck.delay -= _elapsed;
        if (stuck.delay > 0)
            continue;
        Release(world, e, *object, *_pools);
    }
    _elapsed = std::fmod(_elapsed, period);
}

void ArrowRemoveSystem::ReleaseStuckIn(Ecs::World& world, const Engine::SceneObject& body,
                                       Tavrine::PoolService& pools) {
    for (Ecs::Entity e : world.Filter<Ecs::Inc<ArrowRemove>>())
        if (Engine::SceneObject* arrow = world.Get<ArrowRemove>(e).transform.Get();
            arrow && arrow->IsChildOf(body))
            Release(world, e, *arrow, pools);
}

} // namespace Client
