/*
 * Hands stuck arrows back to the projectile pool. Frame time gathers in one counter, and when it
 * passes the period each waiting entry is charged the gathered sum at once.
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
        if (!object) {
            world.DelEntity(e);
            continue;
        }
        // A delay of 10 charged about 3 a run is used up on the fourth run.
        stuck.delay -= _elapsed;
        if (stuck.delay > 0)
            continue;
        // The arrow may have been rescaled on impact, and the pooled object would carry that size
        // into its next use.
        object->SetLocalScale({1, 1, 1});
        _pools->projectile.Destroy(*object);
        world.DelEntity(e);
    }
    _elapsed = std::fmod(_elapsed, period);
}

} // namespace Client
