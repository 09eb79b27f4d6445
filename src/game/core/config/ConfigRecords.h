#pragma once

#include "engine/json/JsonReader.h"
#include "game/core/config/CameraConfig.h"
#include "game/core/config/CharacterConfig.h"
#include "game/core/config/CharacterProjectileConfig.h"
#include "game/core/config/CharacterRagdoll2State.h"
#include "game/core/config/Config.h"

#include <map>
#include <memory>
#include <string>

// Readers of each configuration record from its JSON object. Members that are absent keep the record's
// defaults; a malformed value or an unknown member throws Engine::JsonException.
namespace Client {

/// The lock item assets by name; records that list lock items name them.
using PlayerLockItems = std::map<std::string, std::shared_ptr<const PlayerLockItemConfig>, std::less<>>;

void Read(const Engine::JsonNode& node, EnemyConfig& record);
void Read(const Engine::JsonNode& node, CharactersConfig& record);
void Read(const Engine::JsonNode& node, UpgradeConfig& record);
void Read(const Engine::JsonNode& node, LevelConfig& record);
void Read(const Engine::JsonNode& node, PlayerLockItemConfig& record);
void Read(const Engine::JsonNode& node, PlayerExperienceConfig& record, const PlayerLockItems& items);
void Read(const Engine::JsonNode& node, LevelGroupConfig& record);
void Read(const Engine::JsonNode& node, UpgradePopupConfig& record);
void Read(const Engine::JsonNode& node, WavePointSharedConfig& record);
void Read(const Engine::JsonNode& node, SpecialUnitButtonConfig& record, const PlayerLockItems& items);
void Read(const Engine::JsonNode& node, AdsConfig& record);
void Read(const Engine::JsonNode& node, WinRewardConfig& record);
void Read(const Engine::JsonNode& node, Config& record, const PlayerLockItems& items);
void Read(const Engine::JsonNode& node, CameraConfig& record);
void Read(const Engine::JsonNode& node, CharacterConfig& record);
void Read(const Engine::JsonNode& node, CharacterProjectileConfig& record);
void Read(const Engine::JsonNode& node, CharacterRagdoll2State& record);

} // namespace Client
