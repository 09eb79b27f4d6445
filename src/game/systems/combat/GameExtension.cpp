/*
 * Turns scene instances into character entities and gives the combat systems their shared helpers
 * for target search, health set-up and the walk to the door. CreateCharacter checks the team and
 * the template first, then links entity and view in both directions, adds components as the view's
 * settings ask, and enters the object in its team's list last. GetMeleeTransform searches a list
 * of that same element type and answers with an index into it. WalkToDoor joins two steps that
 * must agree: the stand the GameService hands out and the destination the agent accepts.
 */
#include "game/systems/combat/GameExtension.h"

#include "ecs/World.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "game/components/Character.h"
#include "game/components/Idents.h"
#include "game/core/GameService.h"
#include "game/core/config/Config.h"
#include "game/core/pool/Pool.h"
#include "game/views/CharacterView.h"
#include "game/views/EyeArea.h"
#include "game/views/HealthBar_InstanceCanvas.h"

#include <glm/geometric.hpp>
#include <limits>

namespace Client::Systems::GameExtension {

using namespace Components;

// Both refusals come before NewEntity and before the team list grows, so a character that can't be
// made leaves no entity and no list entry behind.
Ecs::Entity CreateCharacter(Ecs::World& world, GameService& gameService, const Config& config,
                            Engine::SceneManager& scenes, const Engine::Template& prefab,
                            const glm::vec3& position, const glm::quat& rotation, std::int32_t teamId,
                            Tavrine::Pool* soldiers) {
    std::vector<Engine::ObjectRef>* team = gameService.GetCharacterTransforms(teamId);
    // The cast turns a negative team into a huge index, so this one comparison refuses it too. The
    // selfLayer lookup further down relies on this check.
    if (!team || std::size_t(teamId) >= config.selfLayer.size()) {
        Engine::Log::Error("CreateCharacter \"{}\": team {} has no list or no layer (Config.selfLayer)",
                           prefab.Name(), teamId);
        return Ecs::NullEntity;
    }
    Engine::SceneObject& object = soldiers ? soldiers->Instantiate(prefab) : scenes.Instantiate(prefab);
    CharacterView* view = object.GetBehaviour<CharacterView>();
    // An empty text stands for a complete view, so past the check below `view` is not null.
    const std::string missing = view ? view->MissingParts() : "a CharacterView on its root";
    if (!missing.empty()) {
        Engine::Log::Error("CreateCharacter: the template \"{}\" lacks {}; no character is made",
                           prefab.Name(), missing);
        scenes.Destroy(object);
        return Ecs::NullEntity;
    }
    object.SetPositionAndRotation(position, rotation);

    const Ecs::Entity e = world.NewEntity();
    Character& character = world.Get<Character>(e);
    character.view = view;
    view->ecsEntity = e;
    character.teamId = teamId;
    view->SetLayer(config.selfLayer[std::size_t(teamId)]);
    character.damage = view->damage;
    if (HealthBar_InstanceCanvas* bar = view->healthBar.Get()) {
        bar->SetFillAmount(1);
        world.Get<HealthBar>(e).Init(bar);
    }
    if (EyeArea* eye = view->eyeArea.Get()) {
        if (eye->detectSelfTeam)
            eye->Object().SetLayer(GameService::GetEyeAreaLayerForTeam(teamId));
        eye->ecsEntity = e;
    }
    // Get adds the component to an entity that lacks it, so the bare call is enough to mark the
    // character as a booster.
    if (view->useIncreaseDamageAbility)
        world.Get<CharacterIncreaseDamageAbility>(e);
    EyeArea2& eye = world.Get<EyeArea2>(e);
    eye.radius = view->meeleAttackDistance;
    // Only an enemy may be sent to the door alone; the player's soldiers never attack their own door.
    eye.findOnlyDoor = view->attackOnlyDoor && teamId == Idents::Team::EnemyId;
    // There is no default: a character of another type gets neither AI component.
    switch (view->aiType) {
    case CharacterAiType::Bard:
        world.Get<AiBard>(e);
        break;
    case CharacterAiType::Attacking:
        world.Get<Ai>(e);
        break;
    }
    Init(world.Get<Health>(e), view->health, view->health);
    team->emplace_back(&object);
    return e;
}

// The early exit can return an entry that is not the nearest. With distances 5, 3, 1 and a break
// distance of 3.5 the result is index 1, as the search ends at 3; with a break distance of 0
// nothing ends it and the result is 2.
int GetMeleeTransform(const std::vector<Engine::ObjectRef>& transforms, const glm::vec3& position,
                      const Engine::SceneObject* ignore, float minDistanceForBreak) {
    float best = std::numeric_limits<float>::max();
    int result = -1;
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        const Engine::SceneObject* entry = transforms[i].Get();
        if (!entry || entry == ignore)
            continue;
        const float d = glm::distance(entry->LocalPosition(), position);
        if (best > d) {
            result = int(i);
            if (d < minDistanceForBreak)
                return result;
            best = d;
        }
    }
    return result;
}

void Init(Health& health, std::int32_t cur, std::int32_t max) {
    health.max = max;
    health.cur = cur;
}

// A view without an agent returns before DoorStandFor is asked, so no stand is sought for a
// character that can't walk.
std::optional<DoorStand> WalkToDoor(GameService& gameService, Ecs::Entity who, CharacterView& view) {
    Engine::NavAgent* agent = view.navAgent.Get();
    if (!agent)
        return std::nullopt;
    Engine::SceneObject& self = view.Object();
    const std::optional<DoorStand> stand =
        gameService.DoorStandFor(who, self.Position(), agent->Radius(), view.meeleAttackDistance,
                                 Engine::NavMesh::Of(self.GetScene()));
    if (!stand)
        return std::nullopt;
    const bool accepted = stand->place ? agent->SetDestination(stand->point, kDoorPlaceStoppingDistance)
                                       : agent->SetDestination(stand->point);
    // A refused destination gives the place back; otherwise it would stay held by an attacker that
    // isn't walking to it.
    if (!accepted) {
        gameService.doorPlaces.Release(who);
        return std::nullopt;
    }
    return stand;
}

} // namespace Client::Systems::GameExtension
