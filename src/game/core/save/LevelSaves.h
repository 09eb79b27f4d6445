#pragma once

#include <algorithm>
#include <cstdint>

namespace Client {

/// The current level.
struct LevelSaves {
    std::int32_t level =
        0; ///< Index of the current level, counted from 0 over all level groups. [Limit: >= 0]
};

namespace LevelSavesExtension {

/// The highest level the game plays; the save tool refuses more, and a file that holds more (or a
/// negative level) plays as the nearest level the game knows, leaving the stored value alone.
inline constexpr std::int32_t maxLevel = 999999;

/// The saved level as the game uses it, within [0, maxLevel].
inline std::int32_t GetLevel(const LevelSaves& levelSaves) {
    return std::clamp(levelSaves.level, std::int32_t(0), maxLevel);
}

/// The level number shown to the player, counted from 1.
inline std::int32_t GetLevelForText(const LevelSaves& levelSaves) {
    return GetLevel(levelSaves) + 1;
}

} // namespace LevelSavesExtension
} // namespace Client
