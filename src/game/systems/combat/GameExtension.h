#pragma once

#include "ecs/Entity.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace Ecs {
class World;
}
namespace Engine {
class SceneManager;
class Template;
} // namespace Engine
namespace Tavrine {
class Pool;
}

namespace Client {

class CharacterView;
class GameService;
class SceneData;
struct DoorStand;
struct Config;
namespace Components {
struct Health;
}

namespace Systems::GameExtension {

// Character creation and the small helpers of the combat systems.

/// Creates a soldier of `teamId` (0 or 1) from a template whose root carries a CharacterView, at
/// `position` and `rotation`, and registers it with its team. A template that lacks a required
/// part makes no character: the error names the template and the part, and the null entity is
/// returned. With `soldiers`, the instance is taken from that pool (one built asleep when the level
/// loaded wakes then as a new instance would), else it is instantiated.
Ecs::Entity CreateCharacter(Ecs::World& world, GameService& gameService, const Config& config,
                            Engine::SceneManager& scenes, const Engine::Template& prefab,
                            const glm::vec3& position, const glm::quat& rotation, std::int32_t teamId,
                            Tavrine::Pool* soldiers = nullptr);

/// The index of the entry nearest `position` (ties to the earlier), skipping `ignore`; the first
/// entry met that is nearer than all before it and closer than `minDistanceForBreak` ends the
/// search. -1 for none.
int GetMeleeTransform(const std::vector<Engine::ObjectRef>& transforms, const glm::vec3& position,
                      const Engine::SceneObject* ignore, float minDistanceForBreak);

/// 1 for 0, 0 for 1, -1 for any other team.
constexpr std::int32_t GetEnemyTeamId(std::int32_t teamId) {
    return teamId == 0 ? 1 : teamId == 1 ? 0 : -1;
}

constexpr float Percent100ToFloat1f(std::int32_t percent) {
    return float(percent) / 100.0f;
}

void Init(Components::Health& health, std::int32_t cur, std::int32_t max);

/// Sends the agent of `view`, the attacker `who`, to where it strikes the door from
/// (GameService::DoorStandFor): onto its own place it stops right there, short of the door's
/// nearest point it stops as it always does. Nothing when the door has no collider or the agent
/// refused the destination (off the mesh, no mesh near it).
std::optional<DoorStand> WalkToDoor(GameService& gameService, Ecs::Entity who, CharacterView& view);

/// An agent on its way to its place along the door walks right onto it, braking as the crowd
/// brakes at the end of a path, not from afar.
constexpr float kDoorPlaceStoppingDistance = 0;

} // namespace Systems::GameExtension
} // namespace Client
