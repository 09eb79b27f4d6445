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
    if (targetEntity == doorTarget.entity) {
        float nearest = std::numeric_limits<float>::max();
        for (const auto& [ref, entity] : colliders)
            if (const Engine::Collider* collider = ref.Get(); collider && entity == targetEntity)
                nearest = std::min(nearest, glm::distance(collider->ClosestPoint(from), from));
        if (nearest < std::numeric_limits<float>::max())
            return nearest;
    }
    return glm::distance(target.LocalPosition(), from);
}

Ecs::Entity GameService::FindCollider(const Engine::Collider* collider) const {
    for (const auto& [ref, entity] : colliders)
        if (collider && ref.Get() == collider)
            return entity;
    return Ecs::NullEntity;
}

} // namespace Client
