#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// One attempt of the bot at one level: how it ended and what the player had before it.
struct LevelAttempt {
    int level = 0;   ///< Counted from 1.
    int attempt = 0; ///< 1 for the first try of the level in this campaign.
    bool won = false;
    bool gaveUp = false;      ///< The last attempt the campaign allowed, lost: the level was skipped.
    double seconds = 0;       ///< Game time from the start of play to the win or the loss.
    double doorLeft = 0;      ///< Share of the door's health left at the end. [Limit: 0..1]
    int shots = 0;            ///< Shots the bot released.
    int kills = 0;            ///< Enemies that died.
    int enemies = 0;          ///< Enemies the waves released.
    int moneyBefore = 0;      ///< Coins in the lobby before the attempt, after the bot's purchases.
    int experienceBefore = 0; ///< The experience bar (percent) in the lobby.
    int openUnitsBefore = 0;  ///< Items unlocked in the lobby.
    int upgradesBefore = 0;   ///< Sum of the three upgrade levels in the lobby.
    int purchases = 0;        ///< Upgrades the bot bought in this attempt's lobby.
};

/// Sets the saved level of the data folder `dataDir` to `level` (counted from 1), keeping the rest
/// of the save (a fresh one when there is none).
Engine::Status SetSavedLevel(const std::filesystem::path& dataDir, int level);

nlohmann::json ToJson(const LevelAttempt& attempt);
/// The attempt ToJson wrote; throws nlohmann's exceptions on anything else.
LevelAttempt AttemptFromJson(const nlohmann::json& json);

/// What a campaign is asked to play.
struct CampaignSettings {
    int firstLevel = 1;       ///< Counted from 1.
    int lastLevel = 1;        ///< [Limit: >= firstLevel]
    int attemptsPerLevel = 3; ///< Losses of one level after which the campaign skips it. [Limit: >= 1]
    double skill = 1;         ///< [Limit: 0..1]
    std::uint32_t seed = 1;
    double maxAttemptSeconds = 600; ///< Game time after which an attempt counts as lost.
    std::filesystem::path dataDir;  ///< The campaign's own data folder (created; its save carries on).
    std::string contentDir;
};

/// What a campaign played, in order, and the error lines its game logged.
struct CampaignResult {
    std::vector<LevelAttempt> attempts;
    std::vector<std::string> errors;
};

/// Plays levels firstLevel..lastLevel headless with the bot from a fresh save (set to the first
/// level), carrying the save from level to level as a player does. A level lost `attemptsPerLevel`
/// times in a row is skipped: the game stops, the save moves to the next level, and play goes on
/// in a new run. `progress` is called after every attempt. A run that fails or crashes ends the
/// campaign with an error naming the level.
Engine::Result<CampaignResult> PlayCampaign(const CampaignSettings& settings,
                                            const std::function<void(const LevelAttempt&)>& progress);
