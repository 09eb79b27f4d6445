#pragma once

#include <cstdint>

namespace Client {

/// The current level.
struct LevelSaves {
    std::int32_t level =
        0; ///< Index of the current level, counted from 0 over all level groups. [Limit: >= 0]
};

namespace LevelSavesExtension {

/// The level number shown to the player, counted from 1.
inline std::int32_t GetLevelForText(const LevelSaves& levelSaves) {
    return levelSaves.level + 1;
}

} // namespace LevelSavesExtension
} // namespace Client
