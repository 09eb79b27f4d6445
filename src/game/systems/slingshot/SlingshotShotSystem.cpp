/*
 * Launches what the loading system put in the sling, once SlingshotShotCmd appears. Run picks the
 * launch by the type stored at loading, then empties the transform list and leaves an event and a
 * removal mark for other systems. Stones and rag-dolls fly as the loaded objects themselves, while
 * a loaded arrow goes back to the pool and continues as an entity. The first projectile flies
 * straight ahead and the others are scattered around that direction.
 */
#include "game/systems/slingshot/SlingshotShotSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Euler.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Idents.h"
#include "game/components/Projectiles.h"
#include "game/components/Slingshot.h"
#include "game/core/pool/Pool.h"
#include "game/systems/GameExtension.h"
#include "game/views/CharacterRagdollWrapper.h"
#include "game/views/ProjectileStone.h"
#include "game/views/SlingshotView.h"

#include <cmath>

namespace Client {

using namespace Components;

namespace {

constexpr float stoneScatter = 10;
constexpr float stoneSpin = 5;
constexpr float unitTumblePitch = 10; ///< Degrees a launched unit is turned by at most.
constexpr float unitTumbleYaw = 70;

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void SlingshotShotSystem::Inject(const Ecs::Shared& shared) {
    _pools = &shared.Get<Tavrine::PoolService>();
    _random = &shared.Get<Engine::Random>();
}

void SlingshotShotSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e :
         world.Filter<Ecs::Inc<Slingshot, SlingshotProjectiles, SlingshotQueue, SlingshotShotCmd>>()) {
        Slingshot& c = world.Get<Slingshot>(e);
        // Without a view nothing is launched, but the steps after the switch still run, so the
        // shot is completed either way.
        if (c.view) {
            switch (c.queueType) {
            case PlayerLockItemConfig::Type::Unit:
                // The item is found by the index saved at loading, since c.queueId already points
                // past it.
                ShotUnit(world, c,
                         world.Get<SlingshotQueue>(e).Get(world.Get<SlingshotProjectiles>(e).queueId));
                break;
            case PlayerLockItemConfig::Type::Stone:
                ShotStone(world, c);
                break;
            case PlayerLockItemConfig::Type::Arrow:
                ShotArrow(world, c);
                break;
            }
        }
        // The next load appends to this list, so launched objects left in it would be moved and
        // fired again.
        c.projectlineTransforms.clear();
        world.Get<SlingshotShotEvent>(e);
        world.Get<SlingshotProjectilesRemove>(e);
    }
}

glm::vec3 SlingshotShotSystem::GetThrowDirection(const SlingshotView& view, int id, float scatter) {
    // Slot 0 gets no scatter, which is why the preview line can show its path.
    if (id == 0)
        return view.Object().Forward();
    // A random point in the unit circle scaled by scatter, so the offset's length is at most 10
    // for stones and units.
    const glm::vec2 offset = _random->InsideUnitCircle() * scatter;
    return Systems::GameExtension::GetRandomDirectionOfForward(view.Object().Rotation(), offset);
}

void SlingshotShotSystem::ShotStone(Ecs::World& world, Slingshot& c) {
    const SlingshotView& view = *c.view;
    for (std::size_t id = 0; id < c.projectlineTransforms.size(); ++id) {
        Engine::SceneObject* stone = c.projectlineTransforms[id].Get();
        View::ProjectileStone* stoneView = stone ? stone->GetBehaviour<View::ProjectileStone>() : nullptr;
        if (!stoneView)
            continue;
        // The id is the slot in the list, so a skipped entry does not pass its straight shot on to
        // the next one.
        const glm::vec3 velocity = GetThrowDirection(view, int(id), stoneScatter) * view.throwForce;
        // The spin has a random direction and a length of at most 5.
        stoneView->Launch(velocity, _random->InsideUnitSphere() * stoneSpin);
        // Each stone gets its own entity, which refers to the flying object and carries the damage
        // from the view's stone config.
        ProjectileStone& flying = world.Get<ProjectileStone>(world.NewEntity());
        flying.view = stoneView;
        flying.damage = view.stoneConfig.damage;
    }
}

void SlingshotShotSystem::ShotArrow(Ecs::World& world, Slingshot& c) {
    const SlingshotView& view = *c.view;
    for (std::size_t id = 0; id < c.projectlineTransforms.size(); ++id) {
        Engine::SceneObject* loaded = c.projectlineTransforms[id].Get();
        if (!loaded)
            continue;
        const glm::vec3 velocity = GetThrowDirection(view, int(id), view.arrowScatter) * view.throwForce;
        // Read before the object returns to the pool, where it may be reused.
        const glm::vec3 position = loaded->Position();
        _pools->projectile.Destroy(*loaded);
        // Checked after the return to the pool, so a rejected arrow does not leave its loaded
        // object behind in the sling.
        if (!IsFinite(velocity) || !IsFinite(position)) {
            Engine::Log::Warning(
                "SlingshotShotSystem: an arrow with a velocity or place that is not finite is "
                "not launched");
            continue;
        }
        world.Get<Arrow>(world.NewEntity())
            .Init(position, velocity, Idents::Team::PlayerId, &view.arrowConfig);
    }
}

void SlingshotShotSystem::ShotUnit(Ecs::World& world, Slingshot& c, const SlingshotQueue::Item& item) {
    const SlingshotView& view = *c.view;
    for (std::size_t id = 0; id < c.characters.size(); ++id) {
        CharacterRagdollWrapper* ragdoll = c.characters[id].Get();
        if (!ragdoll)
            continue;
        Engine::SceneObject& body = ragdoll->Object();
        const float pitch = _random->Range(-unitTumblePitch, unitTumblePitch);
        const float yaw = _random->Range(-unitTumbleYaw, unitTumbleYaw);
        // Multiplying on the right turns the body about its own axes, starting from the pose it
        // had in the sling. The tumble changes only how it is turned; the flight direction is
        // drawn separately below.
        body.SetRotation(body.Rotation() * Engine::FromEuler({pitch, yaw, 0}));
        ragdoll->SetStatePuppet();
        ragdoll->SetVelocity(GetThrowDirection(view, int(id), stoneScatter) * view.throwForce);
        // A new entity per rag-doll carries the request to create the character, with the unit
        // template kept at loading and the fired item's trail.
        world.Get<CharacterOfSlingshotCreate>(world.NewEntity())
            .Init(ragdoll, c.stretchedCharacterViewPrefab, item.trailPrefab);
    }
    // Run clears only the transform list, so the rag-doll references have to be dropped here.
    c.characters.clear();
    c.characterRagdoll.Reset();
}

} // namespace Client
