#include "game/core/GameService.h"

#include "game/components/Idents.h"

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

Ecs::Entity GameService::FindCollider(const Engine::Collider* collider) const {
    for (const auto& [ref, entity] : colliders)
        if (collider && ref.Get() == collider)
            return entity;
    return Ecs::NullEntity;
}

} // namespace Client
