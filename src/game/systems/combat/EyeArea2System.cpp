/*
 * Gives characters with an EyeArea2 a target and the distance to it. A held target is kept while
 * it lives and has a scene object, with only its distance refreshed; otherwise the search starts
 * in the same run, toward the door for door-only characters and through the enemy team's list for
 * the rest.
 */
#include "game/systems/combat/EyeArea2System.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Character.h"
#include "game/components/EcsExtension.h"
#include "game/core/GameService.h"
#include "game/systems/combat/GameExtension.h"
#include "game/views/CharacterView.h"

#include <glm/geometric.hpp>

namespace Client {

using namespace Components;

void EyeArea2System::Inject(const Ecs::Shared& shared) {
    _gameService = &shared.Get<GameService>();
}

void EyeArea2System::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Character, EyeArea2>>()) {
        const Character& character = world.Get<Character>(e);
        EyeArea2& eye = world.Get<EyeArea2>(e);
        const CharacterView* view = character.view.Get();
        if (!view)
            continue;
        const Engine::SceneObject& self = view->Object();
        if (eye.isTargetFound) {
            const Engine::SceneObject* target = eye.target.Get();
            if (Ecs::IsAlive(eye.targetEntity) && target) {
                eye.targetDistance =
                    _gameService->DistanceTo(eye.targetEntity, *target, self.LocalPosition());
                continue;
            }
            // The target is dropped before the search below, so a failed search leaves no stale
            // target or distance.
            eye.isTargetFound = false;
            eye.targetDistance = 0;
        }
        if (eye.findOnlyDoor) {
            if (_gameService->doorTarget.IsAlive() && _gameService->doorTarget.transform) {
                Components::EcsExtension::SetCustomTarget(eye, _gameService->doorTarget.transform,
                                                          _gameService->doorTarget.entity);
                // The distance is not measured here; the branch above asks DistanceTo for a target
                // already held.
                eye.targetDistance = 0;
            }
            // A door-only character stops here even with the door gone, so it never turns to enemy
            // characters.
            continue;
        }
        const std::vector<Engine::ObjectRef>* enemies =
            _gameService->GetCharacterTransforms(Systems::GameExtension::GetEnemyTeamId(character.teamId));
        if (!enemies)
            continue;
        // The radius only ends the search early and doesn't limit it: with none inside, the
        // nearest enemy at any distance is still chosen.
        const int found =
            Systems::GameExtension::GetMeleeTransform(*enemies, self.Position(), &self, eye.radius);
        if (found < 0)
            continue;
        Engine::SceneObject& target = *(*enemies)[std::size_t(found)].Get();
        const CharacterView* targetView = target.GetBehaviour<CharacterView>();
        // The list can still hold an object whose entity is dead, so the entity is checked before
        // it becomes a target.
        if (!targetView || !Ecs::IsAlive(targetView->ecsEntity))
            continue;
        Components::EcsExtension::SetCustomTarget(eye, &target, targetView->ecsEntity);
        eye.targetDistance = glm::distance(target.LocalPosition(), self.LocalPosition());
    }
}

} // namespace Client
