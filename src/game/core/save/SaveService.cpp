/*
 * Loads the progress through SaveUtility and fills the gaps, so that a service returned by Load
 * has all five parts.
 */
#include "game/core/save/SaveService.h"

#include "game/core/save/SaveUtility.h"

namespace Client {

SaveService SaveService::Load(Tavrine::SaveUtility& utility) {
    std::optional<SaveService> loaded = utility.Load(fileName);
    SaveService service = loaded ? std::move(*loaded) : SaveService{};
    service.CreateMissingParts();
    return service;
}

Engine::Status SaveService::Save(Tavrine::SaveUtility& utility) const {
    return utility.Save(*this, fileName);
}

void SaveService::CreateMissingParts() {
    if (!moneyService)
        moneyService = std::make_unique<MoneyService>();
    if (!upgradeSaves)
        upgradeSaves = std::make_unique<UpgradeSaves>();
    if (!levelSaves)
        levelSaves = std::make_unique<LevelSaves>();
    // The struct's own default is 0, so the two starting items must be given here. A part that was
    // read from a file is left as it is.
    if (!playerSaves)
        playerSaves = std::make_unique<PlayerSaves>(PlayerSaves{.openUnitsCount = 2});
    if (!netServiceSaves)
        netServiceSaves = std::make_unique<NetServiceSaves>();
}

} // namespace Client
