#pragma once

#include <cstdint>

namespace Client {

/// When the upgrade popup shows, and the cap of the unit-count upgrade.
struct UpgradePopupConfig {
    std::int32_t unitsMaxLevel = 6; ///< Cap of the unit-count upgrade. [Limit: >= 0]
    std::int32_t minLevelForShow =
        1; ///< First level (counted from 1) whose lobby shows the popup. [Limit: >= 1]

    /// Whether the lobby of level `levelId` (counted from 0) shows the popup.
    bool CanShow(std::int32_t levelId) const { return std::int64_t(levelId) + 1 >= minLevelForShow; }
    /// Whether the unit-count upgrade at `level` has reached its cap.
    bool IsUnitsMaxLevel(std::int32_t level) const { return level >= unitsMaxLevel - 1; }
};

} // namespace Client
