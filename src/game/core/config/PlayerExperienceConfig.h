#pragma once

#include "game/core/config/PlayerLockItemConfig.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Client {

/// The items that experience unlocks and the experience a win gives.
struct PlayerExperienceConfig {
    struct ExperiencePerLevelItem {
        std::int32_t level = 0;      ///< First level (counted from 0) this row applies to. [Limit: >= 0]
        std::int32_t experience = 0; ///< Experience a win gives, in percent of the bar. [Limit: >= 0]
    };

    /// The unlockable items, in unlock order. [Limit: at least one]
    std::vector<std::shared_ptr<const PlayerLockItemConfig>> lockItems;
    /// The experience table, in ascending `level`. [Limit: at least one row]
    std::vector<ExperiencePerLevelItem> experiencePerLevel;
};

} // namespace Client
