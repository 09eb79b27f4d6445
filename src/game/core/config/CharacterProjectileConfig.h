#pragma once

#include <cstdint>
#include <string>

namespace Client {

/// A kind of projectile: stones, arrows and the arrows of ranged soldiers.
struct CharacterProjectileConfig {
    std::int32_t damage = 10;            ///< Damage of one projectile. [Limit: >= 0]
    bool useParabolicTrajectory = false; ///< The arrow flies a gravity arc instead of a straight line.
    bool needDestroyOnCollision = false; ///< The arrow returns to its pool on a hit instead of sticking.
    std::string prefab;                  ///< Name of the projectile's template.
    std::string trailPrefab;             ///< Name of its trail's template.
};

} // namespace Client
