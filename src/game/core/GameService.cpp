/*
 * Answers targeting questions for one level: which characters a team has, where and how far away a
 * target is, and which entity a collider stands for. The door is the special case: DistanceTo
 * relies on AimPoint, and both AimPoint and DoorStandFor measure against the one buffer that
 * DoorColliders refills.
 */
#include "game/core/GameService.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Idents.h"

#include <glm/geometric.hpp>

namespace Client {

std::vector<Engine::ObjectRef>* GameService::GetCharacterTransforms(int teamId) {
    switch (teamId) {
    case Idents::Team::PlayerId:
        return &teamATransforms;
    case Idents::Team::EnemyId:
        return &teamBTransforms;
    default:
        return nullptr;
    }
}

int GameService::GetEyeAreaLayerForTeam(int teamId) {
    switch (teamId) {
    case Idents::Team::PlayerId:
        return Idents::Layers::EyeAreaDetectA;
    case Idents::Team::EnemyId:
        return Idents::Layers::EyeAreaDetectB;
    default:
        return -1;
    }
}

glm::vec3 GameService::AimPoint(Ecs::Entity targetEntity, const Engine::SceneObject& target,
                                const glm::vec3& from) const {
    // A door without a collider has no closest point and falls through to its pivot.
    if (targetEntity == doorTarget.entity)
        if (const std::optional<glm::vec3> point = ClosestPointOf(DoorColliders(), from))
            return *point;
    return target.LocalPosition();
}

float GameService::DistanceTo(Ecs::Entity targetEntity, const Engine::SceneObject& target,
                              const glm::vec3& from) const {
    return glm::distance(AimPoint(targetEntity, target, from), from);
}

const std::vector<const Engine::Collider*>& GameService::DoorColliders() const {
    // Clearing keeps the vector's capacity, which is what avoids new allocations.
    _doorColliders.clear();
    for (const auto& [ref, entity] : colliders)
        if (const Engine::Collider* collider = ref.Get(); collider && entity == doorTarget.entity)
            _doorColliders.push_back(collider);
    return _doorColliders;
}

std::optional<DoorStand> GameService::DoorStandFor(Ecs::Entity who, const glm::vec3& from, float radius,
                                                   float reach, const Engine::NavMesh& mesh) {
    const std::vector<const Engine::Collider*>& door = DoorColliders();
    const std::optional<glm::vec3> nearest = ClosestPointOf(door, from);
    if (!nearest)
        return std::nullopt;
    // A holder asks again at any distance, so being pushed away does not cost it the place. With a
    // reach of 2, a newcomer claims below 10 metres; if the claim fails, it gets the nearest
    // point.
    if (doorPlaces.Held(who) || glm::distance(*nearest, from) < reach + kClaimRange)
        if (const std::optional<glm::vec3> place = doorPlaces.Claim(who, from, radius, reach, door, mesh))
            return DoorStand{*place, true};
    return DoorStand{*nearest, false};
}

Ecs::Entity GameService::FindCollider(const Engine::Collider* collider) const {
    // Without the null test, a null argument would match an entry whose collider is gone.
    for (const auto& [ref, entity] : colliders)
        if (collider && ref.Get() == collider)
            return entity;
    return Ecs::NullEntity;
}

} // namespace Client
