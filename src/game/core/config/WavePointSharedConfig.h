#pragma once

#include "engine/core/Random.h"

#include <algorithm>
#include <cstdint>

namespace Client {

/// The wave size rule shared by all wave points.
struct WavePointSharedConfig {
    struct MethodAConfig {
        std::int32_t unitsLevelMinuend = 0; ///< Subtracted from the unit upgrade level. [Limit: >= 0]

        /// Stores `value`, or 0 for a negative value (as the editor does on every edit).
        void SetUnitsLevelMinuend(std::int32_t value) { unitsLevelMinuend = std::max(0, value); }
        /// `startCount` plus the unit upgrade level above the minuend.
        std::int32_t GetCount(std::int32_t startCount, std::int32_t playerUnitsLevel) const {
            return startCount + std::max(playerUnitsLevel - unitsLevelMinuend, 0);
        }
    };
    struct MethodBConfig {
        std::int32_t termMin = 0; ///< Smallest random term.
        std::int32_t termMax = 5; ///< Bound of the random term. [Limit: >= termMin]
        /// The unit upgrade level plus a random term in [termMin, termMax).
        std::int32_t GetCount(std::int32_t playerUnitsLevel, Engine::Random& random) const {
            return playerUnitsLevel + random.Range(termMin, termMax);
        }
    };
    struct GetWaveUnitsCountConfig {
        enum class Method { A_StartCount_PlayerUnitsLevel = 0, B_PlayerUnitsLevel_Random = 1 };

        std::int32_t needPlayerUnitsLevelForApply =
            0; ///< The rule applies only above this unit upgrade level.
        Method method = Method::A_StartCount_PlayerUnitsLevel;
        MethodAConfig methodAConfig;
        MethodBConfig methodBConfig;

        /// The soldiers of a wave of `startCount` for a player at unit upgrade level `playerUnitsLevel`.
        std::int32_t Get(std::int32_t startCount, std::int32_t playerUnitsLevel,
                         Engine::Random& random) const {
            if (needPlayerUnitsLevelForApply >= playerUnitsLevel)
                return startCount;
            switch (method) {
            case Method::A_StartCount_PlayerUnitsLevel:
                return methodAConfig.GetCount(startCount, playerUnitsLevel);
            case Method::B_PlayerUnitsLevel_Random:
                return methodBConfig.GetCount(playerUnitsLevel, random);
            }
            return 0;
        }
        /// The most soldiers `Get` returns for those arguments, found without a draw.
        std::int32_t Most(std::int32_t startCount, std::int32_t playerUnitsLevel) const {
            if (needPlayerUnitsLevelForApply >= playerUnitsLevel)
                return startCount;
            switch (method) {
            case Method::A_StartCount_PlayerUnitsLevel:
                return methodAConfig.GetCount(startCount, playerUnitsLevel);
            case Method::B_PlayerUnitsLevel_Random:
                return playerUnitsLevel + std::max(methodBConfig.termMax - 1, methodBConfig.termMin);
            }
            return 0;
        }
    };

    GetWaveUnitsCountConfig getWaveUnitsCountConfig;
};

} // namespace Client
