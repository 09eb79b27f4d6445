/*
 * Flies arrows by its own integration and finds their hits with line casts rather than colliders
 * on the arrows. Each frame, Run gives new arrows a pooled object and trail, then moves all of
 * them. Once enough time has gathered, it first clears the arrows that have flown too long and
 * then casts for the rest. A hit queues damage on the target, raises an event, and either pools
 * the object or hands it to a new ArrowRemove entity, because the arrow's own entity ends there.
 */
#include "game/systems/slingshot/ArrowSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Idents.h"
#include "game/components/Projectiles.h"
#include "game/core/GameService.h"
#include "game/core/config/Config.h"
#include "game/core/pool/Pool.h"
#include "game/core/pool/TrailService.h"
#include "game/systems/GameExtension.h"
#include "game/systems/slingshot/ProjectileHits.h"
#include "game/views/SceneData.h"

#include <cmath>

namespace Client {

using namespace Components;

namespace {

/// Sends an arrow's trail back to its pool.
void ReleaseTrail(Arrow& arrow, Tavrine::TrailService& trails) {
    if (Engine::SceneObject* trail = arrow.trail.Get())
        trails.Destroy(*trail);
    // Drop the handle as well, since the pool may hand the same object to another arrow.
    arrow.trail.Reset();
}

/// Sends a projectile object back to its pool at its own scale.
void ReleaseObject(Engine::SceneObject& object, Tavrine::PoolService& pools) {
    // HitTest may have scaled the object, and the next user of the pooled object expects its plain
    // size.
    object.SetLocalScale({1, 1, 1});
    pools.projectile.Destroy(object);
}

} // namespace

void ArrowSystem::Inject(const Ecs::Shared& shared) {
    _sceneData = &shared.Get<SceneData>();
    _gameService = &shared.Get<GameService>();
    _config = &shared.Get<Config>();
    _pools = &shared.Get<Tavrine::PoolService>();
    _trails = &shared.Get<Tavrine::TrailService>();
    _time = &shared.Get<Engine::Time>();
    _physics = &shared.Get<Engine::PhysicsWorld>();
    _library = &shared.Get<Engine::ContentLibrary>();
}

void ArrowSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    const float dt = _time->deltaTime;
    const glm::vec3 g = _physics->Gravity();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Arrow>>()) {
        Arrow& arrow = world.Get<Arrow>(e);
        if (!arrow.isInit) {
            // An arrow without a config, or whose template is not found, is dropped here, before
            // it has taken anything from a pool. Later code can therefore count on a config having
            // been present at this point.
            const Engine::Template* prefab =
                arrow.config ? _library->FindTemplate(arrow.config->prefab) : nullptr;
            if (!prefab) {
                Engine::Log::Error("ArrowSystem: an arrow without a template (\"{}\") is dropped",
                                   arrow.config ? arrow.config->prefab : "");
                world.DelEntity(e);
                continue;
            }
            Engine::SceneObject& object = _pools->projectile.Instantiate(*prefab);
            arrow.transform = &object;
            object.SetPositionAndRotation(arrow.position,
                                          Systems::GameExtension::LookRotation(arrow.velocity, {1, 0, 0, 0}));
            // An empty trail name means an arrow without a trail; a name the library does not find
            // is treated the same way, and the arrow still flies.
            if (const Engine::Template* trail = arrow.config->trailPrefab.empty()
                                                    ? nullptr
                                                    : _library->FindTemplate(arrow.config->trailPrefab))
                arrow.trail = &_trails->Instantiate(*trail, &object, {0, 0, 0});
            // The first cast starts at the launch point, so a target right in front of the archer
            // is not skipped.
            arrow.castPrevPosition = arrow.position;
            arrow.isInit = true;
        }
        // Velocity changes before position, so the step uses the new velocity. From rest with g at
        // -10 and dt at 0.1, the velocity becomes -1 and the arrow drops 0.1 in that first step.
        if (arrow.useGravity)
            arrow.velocity += g * dt;
        arrow.position += arrow.velocity * dt;
        if (Engine::SceneObject* object = arrow.transform.Get())
            object->SetPositionAndRotation(
                arrow.position, Systems::GameExtension::LookRotation(arrow.velocity, object->Rotation()));
    }
    _raycastTime += dt;
    if (_raycastTime > period) {
        // Expiry comes first, so an arrow that has run out of time is gone before the hit test and
        // can no longer do damage.
        Lifetime(world, _raycastTime);
        HitTest(world);
        // The remainder is kept so that the tests hold their pace: at 0.04 s a frame the sum
        // reaches 0.12 on the third frame, and 0.02 is carried on.
        _raycastTime = std::fmod(_raycastTime, period);
    }
}

void ArrowSystem::Lifetime(Ecs::World& world, float t) {
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Arrow>>()) {
        Arrow& arrow = world.Get<Arrow>(e);
        arrow.lifetime += t;
        if (arrow.lifetime <= maxLifetime)
            continue;
        ReleaseTrail(arrow, *_trails);
        if (Engine::SceneObject* object = arrow.transform.Get())
            ReleaseObject(*object, *_pools);
        world.DelEntity(e);
    }
}

void ArrowSystem::HitTest(Ecs::World& world) {
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Arrow>>()) {
        Arrow& arrow = world.Get<Arrow>(e);
        const std::size_t team = std::size_t(arrow.teamId);
        // A team outside the table, including a negative one, which turns into a huge unsigned
        // value, gets an empty mask instead of reading past the end.
        const Engine::LayerMask mask = team < _config->enemyMask.size() ? _config->enemyMask[team] : 0;
        Engine::RaycastHit hit;
        // The cast covers the whole stretch since the last test. At 30 m/s that is about 3 m,
        // enough to pass through a body if just the end point were checked.
        const bool met = _physics->LineCast(arrow.castPrevPosition, arrow.position, mask, hit,
                                            Engine::QueryTriggers::Ignore);
        // Moved on before the miss check, so that successive casts join end to end without gaps.
        arrow.castPrevPosition = arrow.position;
        if (!met)
            continue;
        world.Get<ArrowHitEvent>(world.NewEntity());
        Engine::SceneObject* object = arrow.transform.Get();
        if (object) {
            // The arrow has already flown beyond the surface by the time of the test, so it is set
            // back to the point of contact.
            object->SetPosition(hit.point);
            object->SetLocalScale(object->LocalScale() * _config->arrowHitScale);
        }
        if (hit.layer != Idents::Layers::GroundId && hit.collider) {
            const ProjectileHit target = ProjectileHit::Of(*_gameService, *hit.collider);
            if (object && target.arrowParent)
                object->SetParent(target.arrowParent, true);
            // A damage of -1 stands for the config's value: with 5 in the config, -1 deals 5,
            // while 0 stays 0.
            const int damage = arrow.damage == -1 && arrow.config ? arrow.config->damage : arrow.damage;
            AddProjectileDamage(world, target.entity, damage, true);
        }
        // The object outlives the arrow's entity when it sticks, so a separate entity carries it
        // until its delay is over.
        if (object) {
            if (arrow.config && arrow.config->needDestroyOnCollision)
                ReleaseObject(*object, *_pools);
            else
                world.Get<ArrowRemove>(world.NewEntity()).Init(object, stuckDuration);
        }
        if (Engine::ParticleSystem* fx = _sceneData->arrowHitFx.Get()) {
            fx->Object().SetPosition(hit.point);
            fx->Play();
        }
        ReleaseTrail(arrow, *_trails);
        world.DelEntity(e);
    }
}

} // namespace Client
