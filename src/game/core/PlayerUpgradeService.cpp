/*
 * Finds the level, price or launched-unit bonus of an upgrade by joining the saved levels with the
 * configured rates. Both are held by reference, so they must outlive the service, and a raised
 * level counts at the next call.
 */
#include "game/core/PlayerUpgradeService.h"

#include <stdexcept>

namespace Client {

std::int32_t& PlayerUpgradeService::GetLevelWithId(int id) {
    switch (id) {
    case unitsId:
        return _saves.unitsLevel;
    case hpId:
        return _saves.hpLevel;
    case damageId:
        return _saves.damageLevel;
    default:
        throw std::invalid_argument("Invalid Id");
    }
}

std::int32_t PlayerUpgradeService::GetCostWithId(int id) {
    // This lookup throws for an unknown id, so the default branch below is reached only for
    // damageId.
    const std::int32_t level = GetLevelWithId(id);
    switch (id) {
    case unitsId:
        return _config.units.cost.Get(level);
    case hpId:
        return _config.hp.cost.Get(level);
    default:
        return _config.damage.cost.Get(level);
    }
}

std::int32_t PlayerUpgradeService::GetHpAdd() const {
    return UpgradeConfig::PerLevel(_config.hp.multiplier, _saves.hpLevel);
}

std::int32_t PlayerUpgradeService::GetDamageAdd() const {
    return UpgradeConfig::PerLevel(_config.damage.multipler, _saves.damageLevel);
}

} // namespace Client
