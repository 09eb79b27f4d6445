/*
 * Sends every bard after the member at the front of its own team's list and switches it between
 * walking and playing by distance. Each frame Run looks the ally up, Think derives the wanted
 * state from the current one, and the animator flags and the nav agent are touched only when the
 * two differ. A clock shared by all bards decides when those still walking get a fresh goal.
 */
#include "game/systems/combat/AiBardSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Character.h"
#include "game/components/Idents.h"
#include "game/core/GameService.h"
#include "game/views/CharacterView.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Client {

using namespace Components;
using State = AiBard::State;

namespace {

/// The state chosen this frame; `thinkState` unchanged when nothing calls for a change (a new
/// bard, in None, keeps its reset choice, Idle).
State Think(const AiBard& bard, float distance) {
    switch (bard.state) {
    case State::Idle:
        return State::MoveToAlly;
    case State::MoveToAlly:
        if (distance < AiBardSystem::playDistance)
            return State::PlayMusic;
        break;
    case State::PlayMusic:
        // The gap between the two limits stops a bard from flickering at the border: one that
        // started to play at 1.9 m goes on at 2.3 m and walks only past 2.5 m, while one walking
        // at 2.3 m goes on until it is under 2 m.
        if (distance > AiBardSystem::walkAgainDistance)
            return State::MoveToAlly;
        break;
    case State::None:
        break;
    }
    return bard.thinkState;
}

/// Only the bard's own animator: a mount does not play.
void SetBool(CharacterView& view, std::int32_t id, bool value) {
    if (Engine::Animator* animator = view.animator.Get())
        animator->SetBool(id, value);
}

} // namespace

void AiBardSystem::Inject(const Ecs::Shared& shared) {
    _gameService = &shared.Get<GameService>();
    _time = &shared.Get<Engine::Time>();
}

void AiBardSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    _elapsed += _time->deltaTime;
    _canDestinationUpdate = _elapsed > destinationPeriod;
    // Keeps the surplus: 0.49 s plus a frame of 0.03 s raises the flag at 0.52 s and leaves 0.02 s
    // for the next period.
    _elapsed = std::fmod(_elapsed, destinationPeriod);
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Character, AiBard>>()) {
        const Character& character = world.Get<Character>(e);
        CharacterView* view = character.view.Get();
        if (!view)
            continue;
        AiBard& bard = world.Get<AiBard>(e);
        const std::vector<Engine::ObjectRef>* team = _gameService->GetCharacterTransforms(character.teamId);
        // Looked up afresh each frame, so when the front member leaves the list the bard turns to
        // the next. With no team or an empty one the reference is empty, and the bard keeps its
        // state and flags.
        bard.allyTransform = team && !team->empty() ? team->front() : Engine::ObjectRef();
        const Engine::SceneObject* ally = bard.allyTransform.Get();
        if (!ally)
            continue;
        const float distance = glm::distance(ally->LocalPosition(), view->Object().LocalPosition());
        bard.SetThinkState(Think(bard, distance));
        Engine::NavAgent* agent = view->navAgent.Get();
        if (bard.thinkState == bard.state) {
            if (bard.state == State::MoveToAlly && _canDestinationUpdate && agent)
                agent->SetDestination(ally->LocalPosition());
            continue;
        }
        // Must run while `state` still holds the old value, which is overwritten only after the
        // switch.
        if (bard.state == State::PlayMusic)
            SetBool(*view, Idents::Anim::playMusic, false);
        switch (bard.thinkState) {
        case State::Idle:
            SetBool(*view, Idents::Anim::isWalk, false);
            if (agent)
                agent->ResetPath();
            break;
        case State::MoveToAlly:
            SetBool(*view, Idents::Anim::isWalk, true);
            if (agent)
                agent->SetDestination(ally->Position());
            break;
        case State::PlayMusic:
            SetBool(*view, Idents::Anim::isWalk, false);
            SetBool(*view, Idents::Anim::playMusic, true);
            if (agent)
                agent->ResetPath();
            break;
        case State::None:
            break;
        }
        bard.state = bard.thinkState;
    }
}

} // namespace Client
