#pragma once

#include "app/BalanceCampaign.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// What a balance run was asked to play.
struct BalanceSettings {
    int firstLevel = 1;
    int lastLevel = 1;
    int passes = 3;   ///< Attempts a campaign gets at a level before it skips it.
    double skill = 1; ///< [Limit: 0..1]
    int seeds = 1;    ///< Campaigns, with seeds 1..seeds.
};

/// One level's figures over every campaign.
struct LevelFigures {
    int level = 0; ///< Counted from 1.
    int attempts = 0;
    int wins = 0;
    int skipped = 0;          ///< Campaigns that gave the level up.
    double winRate = 0;       ///< wins / attempts.
    double winSeconds = 0;    ///< Mean game time of a win; 0 without a win.
    double doorLeftAtWin = 0; ///< Mean share of the door's health left at a win.
    double shotsPerKill = 0;  ///< Shots over kills of every attempt; 0 without a kill.
    double coins = 0;         ///< Mean coins in the lobby before the first attempt.
    double experience = 0;    ///< Mean experience bar (percent) then.
    double openUnits = 0;     ///< Mean items unlocked then.
    double upgrades = 0;      ///< Mean sum of the upgrade levels then.
    std::string verdict;      ///< "too hard", "too easy" or empty.
};

/// A level is too hard when its win rate is under this.
constexpr double kTooHardWinRate = 0.5;
/// A level is too easy when every attempt wins, with at least this share of the door left on average.
constexpr double kTooEasyDoorLeft = 0.9;

/// The figures of each level from `first` to `last` over the campaigns' attempts.
std::vector<LevelFigures> SummariseLevels(const BalanceSettings& settings,
                                          const std::vector<CampaignResult>& campaigns);
/// balance.json: the settings, the levels' figures, every attempt of every campaign and the
/// error lines the game logged.
nlohmann::json BalanceJson(const BalanceSettings& settings, const std::vector<LevelFigures>& levels,
                           const std::vector<CampaignResult>& campaigns);
/// index.html: the plots, drawn as SVG by the report itself, and the table of too hard and too
/// easy levels.
std::string BalanceHtml(const BalanceSettings& settings, const std::vector<LevelFigures>& levels);
/// Writes both files into `folder` (created), each whole or not at all.
Engine::Status WriteBalanceReport(const std::filesystem::path& folder, const BalanceSettings& settings,
                                  const std::vector<CampaignResult>& campaigns);
