#pragma once

#include <cstdint>

namespace Client {

/// The upgrade levels the player bought, 0 at start.
struct UpgradeSaves {
    std::int32_t unitsLevel = 0;  ///< Level of the items-per-shot upgrade. [Limit: >= 0]
    std::int32_t hpLevel = 0;     ///< Level of the unit health upgrade. [Limit: >= 0]
    std::int32_t damageLevel = 0; ///< Level of the unit damage upgrade. [Limit: >= 0]
};

} // namespace Client
