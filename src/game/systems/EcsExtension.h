#pragma once

#include "game/core/config/Config.h"
#include "game/core/save/LevelSaves.h"

#include <cstdint>

namespace Client::Systems::EcsExtension {

/// How many full rounds of the level list the player has completed.
inline std::int32_t GetRoundCount(const LevelSaves& levelSaves, const Config& config) {
    const auto count = std::int32_t(config.level.levels.size());
    return count > 0 ? levelSaves.level / count : 0;
}

} // namespace Client::Systems::EcsExtension
