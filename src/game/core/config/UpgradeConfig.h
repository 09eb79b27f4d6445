#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Client {

/// Upgrade prices and effects.
struct UpgradeConfig {
    /// Prices of the levels of one upgrade, in coins.
    struct Cost {
        std::int32_t costLevel1 = 0;      ///< Price of level 1. [Limit: >= 0]
        std::int32_t costLevel2 = 0;      ///< Price of level 2. [Limit: >= 0]
        std::int32_t costLevel3 = 0;      ///< Price of level 3. [Limit: >= 0]
        std::int32_t costAddLevel4_9 = 0; ///< Added to the price for each level from 4 to 9. [Limit: >= 0]
        std::int32_t costAddLevel10_Infinity =
            0; ///< Added to the price for each level from 10 on. [Limit: >= 0]

        /// The price of the level after `level` (counted from 0). From level 10 on the larger
        /// increment applies to every level past the third, so the price jumps between 9 and 10.
        std::int32_t Get(std::int32_t level) const {
            const std::int64_t n = std::max<std::int32_t>(level, 0);
            if (n == 0)
                return costLevel1;
            if (n == 1)
                return costLevel2;
            const std::int64_t add = n < 10 ? costAddLevel4_9 : costAddLevel10_Infinity;
            return Clamp32(costLevel3 + (n - 2) * add);
        }
    };
    struct Units {
        Cost cost; ///< Prices of the items-per-shot upgrade.
    };
    struct Hp {
        Cost cost;                   ///< Prices of the unit health upgrade.
        std::int32_t multiplier = 0; ///< Extra health per upgrade level. [Limit: >= 0]
    };
    struct Damage {
        Cost cost;                  ///< Prices of the unit damage upgrade.
        std::int32_t multipler = 0; ///< Extra damage per upgrade level. [Limit: >= 0]
    };

    Units units;
    Hp hp;
    Damage damage;

    /// `perLevel` times `level`, a negative level counted as 0, within the 32-bit range.
    static std::int32_t PerLevel(std::int32_t perLevel, std::int32_t level) {
        return Clamp32(std::int64_t(perLevel) * std::max<std::int32_t>(level, 0));
    }
    static std::int32_t Clamp32(std::int64_t value) {
        return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
    }
};

} // namespace Client
