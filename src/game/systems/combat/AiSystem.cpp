/*
 * Steps the soldiers' state machine on one shared clock. For each soldier Think asks Choose for
 * the next state, clears what the old state left behind if it changes, and lets Act carry out the
 * state now in force. Choose only reads; Act reports an arrival at the door through
 * `taskComplete`, which Choose turns into AttackDoor one think later. The fighting itself is only
 * switched on and off here, by adding and removing the AiAttack component.
 */
#include "game/systems/combat/AiSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneObject.h"
#include "game/components/EcsExtension.h"
#include "game/components/Idents.h"
#include "game/core/GameService.h"
#include "game/core/config/Config.h"
#include "game/systems/combat/GameExtension.h"
#include "game/views/CharacterView.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

namespace Client {

using namespace Components;
using State = Ai::State;

void AiSystem::Inject(const Ecs::Shared& shared) {
    _gameService = &shared.Get<GameService>();
    _config = &shared.Get<Config>();
    _timeSource = &shared.Get<Engine::Time>();
}

void AiSystem::Run(Ecs::Systems& systems) {
    _time += _timeSource->deltaTime;
    if (!(_time > kThinkPeriod))
        return;
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Character, EyeArea2, Ai>>())
        Think(world, e);
    // However long the frame, one think is made and only the remainder is kept: 0.95 s leaves 0.05
    // s, not two more thinks.
    _time = std::fmod(_time, kThinkPeriod);
}

void AiSystem::Think(Ecs::World& world, Ecs::Entity e) {
    Ai& ai = world.Get<Ai>(e);
    EyeArea2& eye = world.Get<EyeArea2>(e);
    CharacterView* view = world.Get<Character>(e).view.Get();
    if (!view)
        return;
    Engine::NavAgent* agent = view->navAgent.Get();
    const bool onMesh = agent && agent->IsOnNavMesh();
    const bool canExit = _config->enemy.canExitOfAttackDoorIfSelfHit;

    // Act gave the eye the door as its target on arrival. A hit soldier may turn to Attack below,
    // so its target is updated before that fight starts.
    if (canExit && ai.state == State::AttackDoor && ai.selfHit)
        EcsExtension::UpdateTarget(eye);
    ai.SetThinkState(Choose(ai, eye, *view, world.Get<Character>(e).teamId, onMesh));
    // Overrides whatever Choose picked. Choose leaves None only once `needNoneState` is cleared
    // and the agent is on the mesh.
    if (ai.needNoneState && ai.state != State::None)
        ai.SetThinkState(State::None);
    // Clears everything an old state may have switched on, whichever it was, so that Act starts
    // the new one from a known footing and no case of Choose needs an exit step of its own.
    if (ai.thinkState != ai.state) {
        world.Del<AiAttack>(e);
        view->SetBool(Idents::Anim::isAttack, false);
        view->SetBool(Idents::Anim::isWalk, false);
        if (agent)
            agent->updateRotation = true;
        ai.taskComplete = false;
        // The place along the door is kept from the march into the battering, as the soldier
        // strikes from it; any other state gives it up for those still waiting.
        if (ai.thinkState != State::MoveToDoor && ai.thinkState != State::AttackDoor)
            _gameService->doorPlaces.Release(e);
        ai.SetState(ai.thinkState);
    }
    Act(world, e, *view, onMesh);
    // A hit counts for one think only. This has to come after Choose, which reads it.
    ai.selfHit = false;
}

// Within a case the first condition that holds wins. An idle enemy that sees a target while the
// door lives therefore fights, and marches only when it sees nobody.
State AiSystem::Choose(const Ai& ai, const EyeArea2& eye, const CharacterView& view, std::int32_t teamId,
                       bool onMesh) const {
    const bool doorAlive = _gameService->doorTarget.IsAlive();
    switch (ai.state) {
    case State::Idle:
        if (!onMesh)
            return State::Idle;
        if (eye.isTargetFound)
            return State::Attack;
        if (teamId == Idents::Team::EnemyId && doorAlive)
            return State::MoveToDoor;
        return State::Idle;
    case State::Attack:
        // The way back leads through Idle, so an enemy that loses its target spends one think
        // there before it marches on the door again.
        return eye.isTargetFound ? State::Attack : State::Idle;
    case State::MoveToDoor:
        // Arrival is tested before the eye, so a soldier that has reached the door starts on it
        // even when its eye has a target.
        if (ai.taskComplete)
            return State::AttackDoor;
        if (eye.isTargetFound)
            return State::Attack;
        return doorAlive ? State::MoveToDoor : State::Idle;
    case State::AttackDoor:
        if (!doorAlive)
            return State::Idle;
        if (_config->enemy.canExitOfAttackDoorIfSelfHit && !view.attackOnlyDoor && ai.selfHit)
            return State::Attack;
        return State::AttackDoor;
    case State::None:
        return !ai.needNoneState && onMesh ? State::Idle : State::None;
    }
    return ai.state;
}

void AiSystem::Act(Ecs::World& world, Ecs::Entity e, CharacterView& view, bool onMesh) {
    Ai& ai = world.Get<Ai>(e);
    Engine::NavAgent* agent = view.navAgent.Get();
    // The other states do their work once, on entry, and then set `subState`; the march alone has
    // something to check at each think.
    if (ai.subState != 0 && ai.state != State::MoveToDoor)
        return;
    switch (ai.state) {
    case State::Idle:
        // `onMesh` is true only when there is an agent, so the pointer needs no check of its own
        // here.
        if (onMesh)
            agent->ResetPath();
        else
            Engine::Log::Warning("Unit not on nav mesh: \"{}\"", view.Object().Name());
        view.SetBool(Idents::Anim::isWalk, false);
        ai.subState = 1;
        break;
    case State::Attack:
    case State::AttackDoor:
        // Get adds the component when it is not there yet; the result is not needed.
        world.Get<AiAttack>(e);
        ai.subState = 1;
        break;
    case State::MoveToDoor: {
        const Engine::SceneObject* door = _gameService->doorTarget.transform.Get();
        if (!door || !agent)
            break;
        if (ai.subState == 0) {
            if (!Systems::GameExtension::WalkToDoor(*_gameService, e, view))
                break; // refused (off the mesh, no mesh near the door): asked again at the next think
            view.SetBool(Idents::Anim::isWalk, true);
            ai.subState = 1;
            break;
        }
        // A soldier whose path is not ready may stand still, and the speed test below would take
        // that for being held up.
        if (!agent->HasPath() || agent->PathPending())
            break;
        const Engine::SceneObject& self = view.Object();
        // The distance to the place is measured on the ground plane, so a difference in height
        // does not count: 0.3 m off in both x and z is 0.42 m, which is on the place.
        const std::optional<glm::vec3> place = _gameService->doorPlaces.Held(e);
        // One with a place strikes from it, not from the first spot within reach, where it would
        // stand in the way of those behind; unless it is held up on its way there.
        const bool atPlace = !place ||
                             glm::distance(glm::vec2(place->x, place->z),
                                           glm::vec2(self.Position().x, self.Position().z)) < kAtPlace ||
                             glm::length(agent->Velocity()) < kHeldUpSpeed;
        if (atPlace && _gameService->DistanceTo(_gameService->doorTarget.entity, *door,
                                                self.LocalPosition()) < view.meeleAttackDistance) {
            // Sets the target first, so that the eye already holds the door when the next think
            // moves on to AttackDoor and adds AiAttack.
            EcsExtension::SetCustomTarget(world.Get<EyeArea2>(e), _gameService->doorTarget.transform,
                                          _gameService->doorTarget.entity);
            ai.taskComplete = true;
        } else if (!place) {
            // Waiting near the door: a place may have come free, or its nearest point moved on.
            Systems::GameExtension::WalkToDoor(*_gameService, e, view);
        }
        break;
    }
    case State::None:
        break;
    }
}

} // namespace Client
