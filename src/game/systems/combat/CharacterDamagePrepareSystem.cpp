/*
 * Carries out each requested blow according to the attacker's attack type. Melee adds the damage
 * to the target at once, while Remote computes a launch velocity and creates an Arrow that takes
 * the damage along. Run skips a blow whose attacker has lost its Character or its view, and both
 * helpers build on that check.
 */
#include "game/systems/combat/CharacterDamagePrepareSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"
#include "game/components/Projectiles.h"
#include "game/systems/GameExtension.h"
#include "game/views/CharacterView.h"
#include "game/views/SceneData.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Client {

using namespace Components;

namespace {

constexpr float kLeadMinDistance = 3;    ///< Closer targets are aimed at where they stand.
constexpr float kAimHeight = 1.3f;       ///< Shots aim this high above the target's feet.
constexpr float kApexPerDistance = 0.1f; ///< An arc rises a tenth of its distance above the start.
constexpr float kStraightSpeed = 5;      ///< Speed of a shot without an arc, m/s.

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void CharacterDamagePrepareSystem::Inject(const Ecs::Shared& shared) {
    _sceneData = &shared.Get<SceneData>();
}

void CharacterDamagePrepareSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CharacterDamagePrepare>>()) {
        const CharacterDamagePrepare& blow = world.Get<CharacterDamagePrepare>(e);
        if (!world.Has<Character>(blow.selfEntity))
            continue;
        const Character& attacker = world.Get<Character>(blow.selfEntity);
        const CharacterView* view = attacker.view.Get();
        if (!view)
            continue;
        switch (view->unitAttackType) {
        case UnitAttackType::Melee:
            Melee(world, blow, *view);
            break;
        case UnitAttackType::Remote:
            Remote(world, blow, attacker);
            break;
        case UnitAttackType::None:
            break;
        }
    }
}

void CharacterDamagePrepareSystem::Melee(Ecs::World& world, const CharacterDamagePrepare& blow,
                                         const CharacterView& view) {
    // One effect object serves every melee blow, so it is moved to the blow point before it plays,
    // and a second blow in the same frame moves it on. It shows even if the target is already
    // dead.
    if (const Engine::SceneObject* point = view.blowPoint.Get())
        if (Engine::ParticleSystem* fx = _sceneData->characterBlowFx.Get()) {
            fx->Object().SetPosition(point->Position());
            fx->Play();
        }
    // Added, not assigned, so that blows landing on one target together all count: 5 and 7 raise
    // the amount by 12.
    if (Ecs::IsAlive(blow.targetEntity))
        world.Get<Damage>(blow.targetEntity).amount += blow.damageAmount;
}

void CharacterDamagePrepareSystem::Remote(Ecs::World& world, const CharacterDamagePrepare& blow,
                                          const Character& attacker) {
    // Dereferenced without a check because Run has just found this view.
    const CharacterView& view = *attacker.view.Get();
    const Engine::SceneObject* point = view.blowPoint.Get();
    const Engine::SceneObject* target = blow.targetTransform.Get();
    if (!point || !target || !view.projectile)
        return;
    // The velocity is later added to a position as it is, which amounts to one second of movement
    // whatever the flight time: a target running at 2 m/s is aimed at 2 m ahead. A target without
    // a character, view or agent gets no lead.
    glm::vec3 lead(0);
    if (world.Has<Character>(blow.targetEntity))
        if (const CharacterView* targetView = world.Get<Character>(blow.targetEntity).view.Get())
            if (const Engine::NavAgent* agent = targetView->navAgent.Get())
                lead = agent->Velocity();
    const glm::vec3 start = point->Position();
    // Measured to where the target stands, before lead and aim height are added. It decides both
    // whether to lead and how high the arc goes: 20 m gives a rise of 2 m.
    const float d = glm::distance(start, target->Position());
    const glm::vec3 aim =
        (d < kLeadMinDistance ? target->Position() : target->Position() + lead) + glm::vec3(0, kAimHeight, 0);
    const CharacterProjectileConfig& projectile = *view.projectile;
    const glm::vec3 velocity =
        projectile.useParabolicTrajectory
            ? Systems::GameExtension::GetVelocityForThrow(
                  start, aim, Engine::PhysicsWorld::Of(view.Object().GetScene()).Gravity().y,
                  d * kApexPerDistance)
            : glm::normalize(aim - start) * kStraightSpeed;
    // If start and aim coincide, for example, normalize yields NaN. The test comes before the
    // entity is created, so a failed shot leaves no arrow behind.
    if (!Finite(velocity)) {
        Engine::Log::Warning(
            "{} shoots from ({}, {}, {}) at ({}, {}, {}), {} m: the velocity ({}, {}, {}) is not "
            "finite; no arrow is launched",
            view.Object().Name(), start.x, start.y, start.z, aim.x, aim.y, aim.z, d, velocity.x, velocity.y,
            velocity.z);
        return;
    }
    // Team and damage are handed over at launch, so the hit does not have to look them up on a
    // shooter that may be dead by then.
    Arrow& arrow = world.Get<Arrow>(world.NewEntity());
    arrow.Init(start, velocity, attacker.teamId, view.projectile.get());
    arrow.useGravity = projectile.useParabolicTrajectory;
    arrow.damage = blow.damageAmount;
}

} // namespace Client
