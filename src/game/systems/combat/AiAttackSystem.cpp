/*
 * Runs the close-range behaviour of each character as a state machine of Idle, Pursuit and Attack.
 * Every frame it reads the target found in EyeArea2, performs a state's entry work once, then
 * checks whether to change state. Pursuit steers the navigation agent, while Attack turns the
 * character itself and waits for the animation's attack event. A blow is not applied here: it is
 * issued as a damage request and an attack event on new entities. Inject must run before Run, as
 * it supplies the clock and game service.
 */
#include "game/systems/combat/AiAttackSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"
#include "game/components/EcsExtension.h"
#include "game/components/Idents.h"
#include "game/core/GameService.h"
#include "game/systems/combat/GameExtension.h"
#include "game/views/CharacterView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Client {

using namespace Components;
using State = AiAttack::State;

namespace {

/// Turns `object` about the vertical towards `point` by at most `maxDegrees`.
void TurnTowards(Engine::SceneObject& object, const glm::vec3& point, float maxDegrees) {
    const glm::vec3 flat(point.x - object.Position().x, 0, point.z - object.Position().z);
    // A point directly above, below or at the object gives no heading, so the rotation is kept.
    if (glm::dot(flat, flat) < 1e-8f)
        return;
    // Yaw is measured from +z towards +x, so a point straight along +x gives 90 degrees.
    const glm::quat target = glm::angleAxis(std::atan2(flat.x, flat.z), glm::vec3(0, 1, 0));
    const glm::quat current = object.Rotation();
    // A quaternion and its negative are the same rotation, so abs picks the shorter angle; min
    // keeps rounding from pushing acos out of its range.
    const float angle = 2 * std::acos(std::min(1.0f, std::abs(glm::dot(current, target))));
    const float step = glm::radians(maxDegrees);
    // With 30 degrees left and a 10 degree step, slerp moves a third of the way. The comparison
    // also catches a zero angle before it could be divided by.
    object.SetRotation(angle <= step ? target : glm::slerp(current, target, step / angle));
}

} // namespace

void AiAttackSystem::Inject(const Ecs::Shared& shared) {
    _time = &shared.Get<Engine::Time>();
    _gameService = &shared.Get<GameService>();
}

void AiAttackSystem::Approach(Ecs::Entity e, CharacterView& view, const EyeArea2& eye) {
    // The door is approached through WalkToDoor instead of by heading for the target object's own
    // position.
    if (eye.targetEntity == _gameService->doorTarget.entity) {
        Systems::GameExtension::WalkToDoor(*_gameService, e, view);
        return;
    }
    Engine::NavAgent* agent = view.navAgent.Get();
    if (const Engine::SceneObject* target = eye.target.Get(); agent && target)
        agent->SetDestination(target->LocalPosition());
}

void AiAttackSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    const float dt = _time->deltaTime;
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Character, EyeArea2, AiAttack>>()) {
        const Character& ch = world.Get<Character>(e);
        const EyeArea2& eye = world.Get<EyeArea2>(e);
        AiAttack& c = world.Get<AiAttack>(e);
        CharacterView* view = ch.view.Get();
        if (!view)
            continue;
        Engine::NavAgent* agent = view->navAgent.Get();
        const float reach = view->meeleAttackDistance;
        const bool held = eye.isTargetFound;
        const float distance = eye.targetDistance;
        const Engine::SceneObject* target = eye.target.Get();

        if (!c.isInit) {
            // The first state depends on the target: with a reach of 2, a target at 2 starts in
            // Attack, one at 3 in Pursuit, and none at all in Idle.
            c.state = !held ? State::Idle : distance <= reach ? State::Attack : State::Pursuit;
            c.needResetCharacter = true;
            c.isStateInit = false;
            c.isInit = true;
        }
        // Both flags are cleared before the switch, so the entry work of the state can then raise
        // its own flag without losing it.
        if (c.needResetCharacter) {
            view->SetBool(Idents::Anim::isAttack, false);
            view->SetBool(Idents::Anim::isWalk, false);
            c.needResetCharacter = false;
        }
        switch (c.state) {
        case State::Idle:
            c.isStateInit = true;
            if (held)
                EcsExtension::SetState(c, State::Attack);
            break;
        case State::Pursuit:
            if (!c.isStateInit) {
                view->SetBool(Idents::Anim::isWalk, true);
                Approach(e, *view, eye);
                c.isStateInit = true;
            }
            if (!held)
                EcsExtension::SetState(c, State::Idle);
            else if (distance < reach)
                EcsExtension::SetState(c, State::Attack);
            else if (agent && agent->RemainingDistance() < reach)
                Approach(e, *view, eye);
            break;
        case State::Attack:
            if (!c.isStateInit) {
                view->SetBool(Idents::Anim::isAttack, true);
                // One with a place along the door keeps walking back onto it when the crowd
                // pushes it off, so that it leaves the room of the others free.
                const std::optional<glm::vec3> place = _gameService->doorPlaces.Held(e);
                if (agent && place && eye.targetEntity == _gameService->doorTarget.entity)
                    agent->SetDestination(*place, Systems::GameExtension::kDoorPlaceStoppingDistance);
                else if (agent)
                    agent->ResetPath();
                c.isStateInit = true;
            }
            // Leaving here skips the turn and the blow, so an attack event that arrives after the
            // target is lost deals no damage.
            if (!held) {
                EcsExtension::SetState(c, State::Idle);
                break;
            }
            if (target)
                TurnTowards(view->Object(),
                            _gameService->AimPoint(eye.targetEntity, *target, view->Object().LocalPosition()),
                            dt * kTurnSpeed);
            if (c.animAttackEvent)
                AttackTarget(world, ch, eye, e);
            // Attack is entered from Pursuit below reach but left only kLeaveMargin beyond it, so
            // a target hovering at the edge does not flip the state each frame.
            if (distance >= reach + kLeaveMargin)
                EcsExtension::SetState(c, State::Pursuit);
            break;
        }
        // The fighter faces its target by itself; the agent must not turn it back along a push.
        if (agent)
            agent->updateRotation = c.state != State::Attack;
        // Cleared in every state, so an event raised outside Attack is not saved up for a later
        // attack.
        c.animAttackEvent = false;
    }
}

void AiAttackSystem::AttackTarget(Ecs::World& world, const Character& ch, const EyeArea2& eye,
                                  Ecs::Entity entity) {
    const CharacterView* view = ch.view.Get();
    // The amount stays 0 when there is no view, or for a ranged unit without a projectile; the
    // request and the event are issued all the same.
    std::int32_t amount = 0;
    if (view && view->unitAttackType == UnitAttackType::Melee)
        amount = ch.damage;
    else if (view && view->unitAttackType == UnitAttackType::Remote && view->projectile)
        amount = view->projectile->damage;
    world.Get<CharacterDamagePrepare>(world.NewEntity()).Init(eye.targetEntity, eye.target, entity, amount);
    world.Get<CharacterAttackEvent>(world.NewEntity()).ranged =
        view && view->unitAttackType == UnitAttackType::Remote;
}

} // namespace Client
