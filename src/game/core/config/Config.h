#pragma once

#include "game/core/config/AdsConfig.h"
#include "game/core/config/CharactersConfig.h"
#include "game/core/config/EnemyConfig.h"
#include "game/core/config/LevelConfig.h"
#include "game/core/config/LevelGroupConfig.h"
#include "game/core/config/PlayerExperienceConfig.h"
#include "game/core/config/SpecialUnitButtonConfig.h"
#include "game/core/config/UpgradeConfig.h"
#include "game/core/config/UpgradePopupConfig.h"
#include "game/core/config/WavePointSharedConfig.h"
#include "game/core/config/WinRewardConfig.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Client {

enum class PlayerControllType { A = 0, B = 1 };

/// The root of the game's tuning; read-only at run time.
struct Config {
    std::vector<std::int32_t> selfLayer; ///< Physics layer of a character, by team identifier. [Limit: 0..31]
    std::vector<std::uint32_t>
        enemyMask; ///< Layers an arrow of that team can hit, by team identifier (bit mask).
    PlayerControllType playerControllType =
        PlayerControllType::A;                 ///< Which aiming scheme the slingshot gets.
    std::uint32_t stoneMask = 0;               ///< Layers a bursting stone damages (bit mask).
    std::string playerTeamMaterial;            ///< Name of the body material of the player's launched units.
    glm::vec3 arrowHitScale{2.0f, 2.0f, 2.0f}; ///< Factor on the local scale of an arrow stuck in a target.
    EnemyConfig enemy;
    CharactersConfig characters;
    UpgradeConfig upgrade;
    LevelConfig level;
    PlayerExperienceConfig playerExperience;
    LevelGroupConfig levelGroupConfig;
    UpgradePopupConfig upgradePopupConfig;
    WavePointSharedConfig wavePointSharedConfig;
    SpecialUnitButtonConfig specialUnitButtonConfig;
    AdsConfig adsConfig;
    WinRewardConfig winReward;
};

} // namespace Client
