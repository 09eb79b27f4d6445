#include "game/core/GameService.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Idents.h"

#include <glm/geometric.hpp>
#include <limits>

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

float GameService::DistanceTo(Ecs::Entity targetEntity, const Engine::SceneObject& target,
                              const glm::vec3& from) const {
    return glm::distance(ClosestPoint(targetEntity, target, from), from);
}

glm::vec3 GameService::ClosestPoint(Ecs::Entity targetEntity, const Engine::SceneObject& target,
                                    const glm::vec3& from) const {
    if (targetEntity != doorTarget.entity)
        return target.LocalPosition();
    float nearest = std::numeric_limits<float>::max();
    glm::vec3 point = target.LocalPosition();
    for (const auto& [ref, entity] : colliders)
        if (const Engine::Collider* collider = ref.Get(); collider && entity == targetEntity) {
            const glm::vec3 candidate = collider->ClosestPoint(from);
            if (const float d = glm::distance(candidate, from); d < nearest) {
                nearest = d;
                point = candidate;
            }
        }
    return point;
}

Ecs::Entity GameService::FindCollider(const Engine::Collider* collider) const {
    for (const auto& [ref, entity] : colliders)
        if (collider && ref.Get() == collider)
            return entity;
    return Ecs::NullEntity;
}

} // namespace Client
