/*
 * Watches stones whose views report contact, and bursts or expires them. Run fits each stone with
 * a trail, adds to its age and then decides: a contact leads to Burst, too long a flight to none,
 * and both end in Release and the deletion of the entity. Burst queues damage through the shared
 * projectile helpers and leaves the stone itself untouched.
 */
#include "game/systems/slingshot/ProjectileStoneSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Projectiles.h"
#include "game/core/GameService.h"
#include "game/core/config/Config.h"
#include "game/core/pool/Pool.h"
#include "game/core/pool/TrailService.h"
#include "game/systems/slingshot/ProjectileHits.h"
#include "game/views/ProjectileStone.h"
#include "game/views/SceneData.h"

namespace Client {

using namespace Components;

void ProjectileStoneSystem::Inject(const Ecs::Shared& shared) {
    _config = &shared.Get<Config>();
    _sceneData = &shared.Get<SceneData>();
    _gameService = &shared.Get<GameService>();
    _pools = &shared.Get<Tavrine::PoolService>();
    _trails = &shared.Get<Tavrine::TrailService>();
    _physics = &shared.Get<Engine::PhysicsWorld>();
    _time = &shared.Get<Engine::Time>();
}

void ProjectileStoneSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<ProjectileStone>>()) {
        ProjectileStone& stone = world.Get<ProjectileStone>(e);
        View::ProjectileStone* view = stone.view.Get();
        if (!view) {
            // The view is gone but the trail may still be out, so it is returned here; Release
            // skips the part that needs a view.
            Release(stone);
            world.DelEntity(e);
            continue;
        }
        if (stone.needInit) {
            if (const Engine::Template* trail = _sceneData->projectileTrailPrefab)
                stone.trail = &_trails->Instantiate(*trail, &view->Object(), {0, 0, 0});
            stone.needInit = false;
        }
        stone.lifetime += _time->deltaTime;
        // Contact is checked before age, so a stone that touches something on the very frame it
        // expires still bursts. A stone that gets past this choice is finished either way.
        if (view->isCollision)
            Burst(world, stone);
        else if (stone.lifetime <= maxLifetime)
            continue;
        Release(stone);
        world.DelEntity(e);
    }
}

void ProjectileStoneSystem::Burst(Ecs::World& world, const ProjectileStone& stone) {
    const View::ProjectileStone& view = *stone.view;
    const glm::vec3 centre = view.Object().Position();
    world.Get<StoneBurstEvent>(world.NewEntity());
    // The result array is a member reused by every burst, so just the first count entries belong
    // to this one.
    const int count = _physics->OverlapSphere(centre, view.explodeRadius, _config->stoneMask, _colliders,
                                              Engine::QueryTriggers::Ignore);
    // Damage adds up per collider: with 10 damage, a character with three colliders in the radius
    // takes 30. Colliders that stand for no living entity resolve to the null entity and are
    // skipped.
    for (int i = 0; i < count; ++i)
        AddProjectileDamage(world, ProjectileHit::Of(*_gameService, *_colliders[std::size_t(i)]).entity,
                            stone.damage, false);
    if (Engine::ParticleSystem* fx = _sceneData->stoneFx.Get()) {
        fx->Object().SetPosition(centre);
        fx->Play();
    }
}

void ProjectileStoneSystem::Release(ProjectileStone& stone) {
    if (Engine::SceneObject* trail = stone.trail.Get())
        _trails->Destroy(*trail);
    // Cleared so the stone does not keep hold of a trail that is back in its pool.
    stone.trail.Reset();
    if (View::ProjectileStone* view = stone.view.Get()) {
        // A pooled object keeps its scale, so it is set back to 1 before the next projectile uses
        // it.
        view->Object().SetLocalScale({1, 1, 1});
        _pools->projectile.Destroy(view->Object());
    }
}

} // namespace Client
