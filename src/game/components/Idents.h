#pragma once

#include "engine/anim/ParameterId.h"

#include <cstdint>

namespace Client::Idents {

namespace Layers {
inline constexpr int CharacterId = 10;    ///< Physics layer of characters.
inline constexpr int GroundId = 0;        ///< Physics layer of the ground.
inline constexpr int EyeAreaDetectA = 14; ///< Eye areas that detect team A.
inline constexpr int EyeAreaDetectB = 15; ///< Eye areas that detect team B.
inline constexpr int CharacterPuppet = 8; ///< Rag-doll bodies.
} // namespace Layers

namespace Team {
inline constexpr std::int32_t PlayerId = 0;
inline constexpr std::int32_t EnemyId = 1;
} // namespace Team

/// Animator parameter identifiers, from the same name-to-identifier function the animators use.
namespace Anim {
inline constexpr std::int32_t arrowHit = Engine::ParameterId("arrowHit");
inline constexpr std::int32_t fall = Engine::ParameterId("fall");
inline constexpr std::int32_t reset = Engine::ParameterId("reset");
inline constexpr std::int32_t isAttack = Engine::ParameterId("isAttack");
inline constexpr std::int32_t isWalk = Engine::ParameterId("isWalk");
inline constexpr std::int32_t playMusic = Engine::ParameterId("playMusic");
inline constexpr std::int32_t die = Engine::ParameterId("die");
} // namespace Anim

} // namespace Client::Idents
