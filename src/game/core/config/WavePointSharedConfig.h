#pragma once

#include <algorithm>
#include <cstdint>

namespace Client {

/// The wave size rule shared by all wave points.
struct WavePointSharedConfig {
    struct MethodAConfig {
        std::int32_t unitsLevelMinuend = 0; ///< Subtracted from the unit upgrade level. [Limit: >= 0]

        /// Stores `value`, or 0 for a negative value (as the editor does on every edit).
        void SetUnitsLevelMinuend(std::int32_t value) { unitsLevelMinuend = std::max(0, value); }
    };
    struct MethodBConfig {
        std::int32_t termMin = 0; ///< Smallest random term.
        std::int32_t termMax = 5; ///< Bound of the random term. [Limit: >= termMin]
    };
    struct GetWaveUnitsCountConfig {
        enum class Method { A_StartCount_PlayerUnitsLevel = 0, B_PlayerUnitsLevel_Random = 1 };

        std::int32_t needPlayerUnitsLevelForApply =
            0; ///< The rule applies only above this unit upgrade level.
        Method method = Method::A_StartCount_PlayerUnitsLevel;
        MethodAConfig methodAConfig;
        MethodBConfig methodBConfig;
    };

    GetWaveUnitsCountConfig getWaveUnitsCountConfig;
};

} // namespace Client
