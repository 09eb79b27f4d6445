/*
 * Takes characters with a HealthZeroEvent out of the game. The order in Run matters: the character
 * leaves its team's list first, its view is stripped and handed to a new entity that outlives it,
 * and only then is its own entity deleted. The enemy list is therefore up to date when it is
 * tested for emptiness, both after each death and at the end of the frame's work.
 */
#include "game/systems/combat/CharacterDestroySystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"
#include "game/components/Game.h"
#include "game/components/Idents.h"
#include "game/components/WavePoint.h"
#include "game/core/GameService.h"
#include "game/core/pool/Pool.h"
#include "game/views/CharacterView.h"
#include "game/views/HealthBar_InstanceCanvas.h"

#include <algorithm>

namespace Client {

using namespace Components;

namespace {

const glm::vec3 kHorsemanFallOffset{0.245f, 0, 0};

// Finds the entry by the object's address. The erase keeps the others in order, which matters to
// AiBardSystem, as it follows the one at the front.
void RemoveFromTeam(std::vector<Engine::ObjectRef>* team, const Engine::SceneObject& object) {
    if (!team)
        return;
    const auto found = std::find_if(team->begin(), team->end(),
                                    [&](const Engine::ObjectRef& ref) { return ref.Get() == &object; });
    if (found != team->end())
        team->erase(found);
}

} // namespace

void CharacterDestroySystem::Inject(const Ecs::Shared& shared) {
    _gameService = &shared.Get<GameService>();
    _scenes = &shared.Get<Engine::SceneManager>();
    _pools = &shared.Get<Tavrine::PoolService>();
    _colliders.reserve(2);
}

void CharacterDestroySystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Character, HealthZeroEvent>>()) {
        const Character& character = world.Get<Character>(e);
        if (CharacterView* view = character.view.Get()) {
            Engine::SceneObject& object = view->Object();
            RemoveFromTeam(_gameService->GetCharacterTransforms(character.teamId), object);
            view->SetTrigger(Idents::Anim::die);
            if (Engine::NavAgent* agent = view->navAgent.Get())
                agent->SetEnabled(false);
            view->SetDeadMaterial();
            // An empty bar over a body says nothing the fall does not.
            if (HealthBar_InstanceCanvas* bar = view->healthBar.Get())
                bar->Object().SetActive(false);
            // Collected first and disabled afterwards, so that no collider is switched off while
            // the object's list of behaviours is being walked.
            _colliders.clear();
            for (const auto& behaviour : object.Behaviours())
                if (auto* collider = dynamic_cast<Engine::Collider*>(behaviour.get()))
                    _colliders.push_back(collider);
            for (Engine::Collider* collider : _colliders)
                collider->SetEnabled(false);
            // Only the animator's own object slides, in local space. The sinking later moves the
            // view's object, so the two movements do not fight over one position.
            if (view->dieType == CharacterView::DieType::Horseman1)
                if (Engine::Animator* animator = view->animator.Get())
                    _scenes->GetTweens().MoveLocalPosition(animator->Object(), kHorsemanFallOffset,
                                                           kHorsemanSlideSeconds, Engine::Ease::CubicOut);
            world.Get<CharacterDeadRemove>(world.NewEntity()).Init(view, kLieSeconds);
        }
        // Has to happen before the entity is deleted, since the component that refers to the
        // effect goes with it.
        if (world.Has<CharacterTopFx>(e))
            if (Engine::SceneObject* fx = world.Get<CharacterTopFx>(e).transform.Get())
                _pools->fx.Destroy(*fx);
        // Tested at each death: when the last two enemies die in one frame, the first still finds
        // the other listed and issues nothing, and the second issues the command.
        if (_gameService->teamBTransforms.empty())
            world.Get<WavePointSkipTimerCmd>(world.NewEntity());
        world.DelEntity(e);
    }
    // Checked every frame, not just after a death, because the last wave point may go when the
    // last enemy is long dead. The flag is not reset in this class, so the event comes once in the
    // system's lifetime.
    if (_enemyAllDeadRaised || !_gameService->teamBTransforms.empty() ||
        !world.Filter<Ecs::Inc<WavePoint>>().Empty())
        return;
    // Play has set up its wave points once its entry step has run (subState past 0).
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Game>>())
        if (const Game& game = world.Get<Game>(e); game.state == Game::State::Game && game.subState > 0) {
            world.Get<EnemyAllDeadEvent>(world.NewEntity());
            _enemyAllDeadRaised = true;
            break;
        }
}

} // namespace Client
