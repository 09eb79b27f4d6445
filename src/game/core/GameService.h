#pragma once

#include "ecs/World.h"
#include "engine/scene/Ref.h"
#include "game/core/DoorPlaces.h"
#include "game/core/config/PlayerLockItemConfig.h"
#include "game/views/ViewsFwd.h"

#include <glm/vec3.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace Client {

/// Where an attacker walks to strike the door.
struct DoorStand {
    glm::vec3 point;
    bool place = false; ///< Its own place along the door; otherwise the door's nearest point, to wait near.
};

/// A target: an entity and its transform.
struct CharacterTarget {
    Ecs::Entity entity;
    Engine::ObjectRef transform;

    /// The entity's world exists, the generation matches and the slot is in use.
    bool IsAlive() const { return Ecs::IsAlive(entity); }
};

/// The per-level registry of each team's living characters, of colliders standing for entities,
/// and of the door as a target. Made anew for every level scene.
class GameService {
public:
    GameService() {
        teamATransforms.reserve(128);
        teamBTransforms.reserve(128);
        colliders.reserve(4);
    }

    std::vector<Engine::ObjectRef> teamATransforms; ///< Living characters of team 0, in order of creation.
    std::vector<Engine::ObjectRef> teamBTransforms; ///< Living characters of team 1, in order of creation.
    std::vector<std::pair<Engine::Ref<Engine::Collider>, Ecs::Entity>> colliders; ///< Collider to entity.
    CharacterTarget doorTarget;
    DoorPlaces doorPlaces;            ///< Who stands where to strike the door.
    std::int32_t enemiesReleased = 0; ///< Soldiers the wave points made in this level.
    const PlayerLockItemConfig* specialUnitButtonLockItem = nullptr; ///< The granted special unit, if any.
    Engine::Ref<GameDebugWindow> gameDebugWindow; ///< The level's open debug window, at most one.

    /// The living characters of a team; nullptr for a team that does not exist.
    std::vector<Engine::ObjectRef>* GetCharacterTransforms(int teamId);
    /// The layer of eye areas that detect `teamId`: 14 for team 0, 15 for team 1, -1 otherwise.
    static int GetEyeAreaLayerForTeam(int teamId);
    /// The point of a target that is struck from `from`: the nearest point of the door's colliders
    /// for the door, the pivot for anyone else.
    glm::vec3 AimPoint(Ecs::Entity targetEntity, const Engine::SceneObject& target,
                       const glm::vec3& from) const;
    /// Distance from `from` to a target: to the nearest point of the door's colliders for the door,
    /// so that a crowd of attackers all find a place within reach; to the pivot for anyone else.
    float DistanceTo(Ecs::Entity targetEntity, const Engine::SceneObject& target,
                     const glm::vec3& from) const;
    /// The colliders that stand for the door, in a buffer kept between calls (each call fills it
    /// again), so that the soldiers' distances to the door allocate nothing each frame.
    const std::vector<const Engine::Collider*>& DoorColliders() const;
    /// Where `who`, an attacker of `radius` and `reach` at `from`, walks to strike the door: the
    /// place it holds, or one it claims once it is near the door, or else the door's nearest point.
    /// Nothing when the door has no collider.
    std::optional<DoorStand> DoorStandFor(Ecs::Entity who, const glm::vec3& from, float radius, float reach,
                                          const Engine::NavMesh& mesh);
    /// An attacker claims its place along the door this near the door, metres beyond its reach:
    /// near enough that the soldiers ahead of it have claimed theirs, so that the first to come
    /// stand in front.
    static constexpr float kClaimRange = 8;

    /// The entity a collider stands for, or the null entity.
    Ecs::Entity FindCollider(const Engine::Collider* collider) const;

private:
    mutable std::vector<const Engine::Collider*> _doorColliders;
};

} // namespace Client
