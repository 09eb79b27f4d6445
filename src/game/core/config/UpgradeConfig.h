#pragma once

#include <cstdint>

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
};

} // namespace Client
