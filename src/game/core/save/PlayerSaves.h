#pragma once

#include "game/core/config/PlayerExperienceConfig.h"

#include <algorithm>
#include <cstdint>

namespace Client {

/// The unlock progress.
struct PlayerSaves {
    std::int32_t openUnitsCount =
        0;                       ///< Number of unlocked slingshot items; a fresh state has 2. [Limit: >= 0]
    std::int32_t experience = 0; ///< Filled part of the current experience bar, in percent. [Limit: 0..99]

    /// Some of the first `unitsCount` items are still locked.
    bool HasLockUnits(std::int32_t unitsCount) const { return openUnitsCount < unitsCount; }
};

namespace PlayerSavesExtension {

/// How many leading lock items of `config` the player may shoot.
inline std::int32_t GetUnlockUnitsCount(const PlayerSaves& playerSaves,
                                        const PlayerExperienceConfig& config) {
    return std::min(playerSaves.openUnitsCount, static_cast<std::int32_t>(config.lockItems.size()));
}

} // namespace PlayerSavesExtension
} // namespace Client
