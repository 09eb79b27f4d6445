#pragma once

#include "game/core/config/CameraConfig.h"
#include "game/core/config/CharacterConfig.h"
#include "game/core/config/CharacterProjectileConfig.h"
#include "game/core/config/CharacterRagdoll2State.h"
#include "game/core/config/Config.h"
#include "game/core/config/ConfigNode.h"

#include <map>
#include <memory>
#include <string>

// Readers of each configuration record from its JSON object. Members that are absent keep the record's
// defaults; a malformed value or an unknown member throws ConfigError.
namespace Client {

/// The lock item assets by name; records that list lock items name them.
using PlayerLockItems = std::map<std::string, std::shared_ptr<const PlayerLockItemConfig>, std::less<>>;

void Read(const ConfigNode& node, EnemyConfig& record);
void Read(const ConfigNode& node, CharactersConfig& record);
void Read(const ConfigNode& node, UpgradeConfig& record);
void Read(const ConfigNode& node, LevelConfig& record);
void Read(const ConfigNode& node, PlayerLockItemConfig& record);
void Read(const ConfigNode& node, PlayerExperienceConfig& record, const PlayerLockItems& items);
void Read(const ConfigNode& node, LevelGroupConfig& record);
void Read(const ConfigNode& node, UpgradePopupConfig& record);
void Read(const ConfigNode& node, WavePointSharedConfig& record);
void Read(const ConfigNode& node, SpecialUnitButtonConfig& record, const PlayerLockItems& items);
void Read(const ConfigNode& node, AdsConfig& record);
void Read(const ConfigNode& node, Config& record, const PlayerLockItems& items);
void Read(const ConfigNode& node, CameraConfig& record);
void Read(const ConfigNode& node, CharacterConfig& record);
void Read(const ConfigNode& node, CharacterProjectileConfig& record);
void Read(const ConfigNode& node, CharacterRagdoll2State& record);

} // namespace Client
