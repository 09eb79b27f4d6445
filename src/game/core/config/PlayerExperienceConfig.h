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

    /// The experience a win of level `level` (counted from 0) gives: the row before the first row of
    /// a higher level; the last row when no row is higher or the first already is; 0 without rows.
    std::int32_t GetExperienceWithLevel(std::int32_t level) const {
        if (experiencePerLevel.empty())
            return 0;
        for (std::size_t i = 0; i < experiencePerLevel.size(); ++i)
            if (experiencePerLevel[i].level > level)
                return i > 0 ? experiencePerLevel[i - 1].experience : experiencePerLevel.back().experience;
        return experiencePerLevel.back().experience;
    }
};

} // namespace Client
