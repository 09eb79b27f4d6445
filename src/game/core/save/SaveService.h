#pragma once

#include "engine/core/Result.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/MoneyService.h"
#include "game/core/save/NetServiceSaves.h"
#include "game/core/save/PlayerSaves.h"
#include "game/core/save/UpgradeSaves.h"

#include <memory>

namespace Tavrine {
class SaveUtility;
}

namespace Client {

/// All progress of the player, saved whole to one file. Systems hold references to its parts, which stay
/// where they are for the life of the object.
class SaveService {
public:
    static constexpr const char* fileName = "gs";

    std::unique_ptr<MoneyService> moneyService;
    std::unique_ptr<UpgradeSaves> upgradeSaves;
    std::unique_ptr<LevelSaves> levelSaves;
    std::unique_ptr<PlayerSaves> playerSaves;
    std::unique_ptr<NetServiceSaves> netServiceSaves;

    /// The saved state, or the fresh state when there is no file or it is broken (a broken file is deleted
    /// and logged); parts missing from the file are created fresh.
    static SaveService Load(Tavrine::SaveUtility& utility);
    /// Writes the whole state; the error names the file and the cause.
    Engine::Status Save(Tavrine::SaveUtility& utility) const;

    /// Creates each absent part as in a fresh state (`playerSaves` with two open units).
    void CreateMissingParts();
};

} // namespace Client
