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

/// What a win did to the experience bar.
struct AddExperienceResult {
    std::int32_t startExperience = 0;     ///< The bar before the win, percent.
    std::int32_t endExperience = 0;       ///< The bar after the win, percent; 100 when it filled.
    std::int32_t currentUnlockItemId = 0; ///< The lock item the bar works towards.
    bool isSuccess = false;               ///< False when everything was already unlocked.
};

/// Adds the experience of a win of `level` to `playerSaves`; a full bar unlocks the item it worked
/// towards and starts empty again (the excess is lost). An unlock count outside the lock items, as
/// a broken save may hold, is taken as the nearest item.
inline AddExperienceResult AddPlayerExperience(PlayerSaves& playerSaves, const PlayerExperienceConfig& config,
                                               std::int32_t level) {
    const auto items = static_cast<std::int32_t>(config.lockItems.size());
    if (!playerSaves.HasLockUnits(items) || items == 0)
        return {};
    AddExperienceResult result;
    result.startExperience = playerSaves.experience;
    result.currentUnlockItemId = std::clamp(playerSaves.openUnitsCount, 0, items - 1);
    const std::int64_t e = std::int64_t(playerSaves.experience) + config.GetExperienceWithLevel(level);
    if (e < 100) {
        playerSaves.experience = static_cast<std::int32_t>(e);
        result.endExperience = playerSaves.experience;
    } else {
        playerSaves.openUnitsCount = result.currentUnlockItemId + 1;
        playerSaves.experience = 0;
        result.endExperience = 100;
    }
    result.isSuccess = true;
    return result;
}

/// How many leading lock items of `config` the player may shoot.
inline std::int32_t GetUnlockUnitsCount(const PlayerSaves& playerSaves,
                                        const PlayerExperienceConfig& config) {
    return std::clamp(playerSaves.openUnitsCount, std::int32_t(0),
                      static_cast<std::int32_t>(config.lockItems.size()));
}

} // namespace PlayerSavesExtension
} // namespace Client
