#pragma once

#include "game/core/config/UpgradeConfig.h"
#include "game/core/save/UpgradeSaves.h"

#include <cstdint>

namespace Client {

/// Upgrade levels, prices and the bonuses they give launched units, for one level scene. Levels
/// read from a save may be anything: prices and bonuses count a negative level as 0 and never
/// leave the 32-bit range, while the saved values stay as they are.
class PlayerUpgradeService {
public:
    static constexpr int unitsId = 0;  ///< Items per shot.
    static constexpr int hpId = 1;     ///< Extra health of launched units.
    static constexpr int damageId = 2; ///< Extra damage of launched units.

    PlayerUpgradeService(UpgradeSaves& saves, const UpgradeConfig& config) : _saves(saves), _config(config) {}

    /// The saved level of upgrade `id`, to read or raise; throws "Invalid Id" for any other id.
    std::int32_t& GetLevelWithId(int id);
    /// The price of the next level of upgrade `id`; throws "Invalid Id" for any other id.
    std::int32_t GetCostWithId(int id);
    /// Health added to a launched unit.
    std::int32_t GetHpAdd() const;
    /// Damage added to a launched unit.
    std::int32_t GetDamageAdd() const;

private:
    UpgradeSaves& _saves;
    const UpgradeConfig& _config;
};

} // namespace Client
