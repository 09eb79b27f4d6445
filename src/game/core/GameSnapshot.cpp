#include "game/core/GameSnapshot.h"

#include "ecs/World.h"
#include "game/components/Game.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/MoneyService.h"
#include "game/core/save/PlayerSaves.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/UpgradeSaves.h"

#include <nlohmann/json.hpp>

namespace Client {
namespace {

using nlohmann::json;

/// What a filler reads: the level's world, the saved state and the runtime (for scene objects).
struct SnapshotContext {
    Engine::Runtime& runtime;
    Ecs::World& world;
    const SaveService& save;
    const std::string& scene;
};

const char* StateName(Components::Game::State state) {
    switch (state) {
    case Components::Game::State::Lobby:
        return "Lobby";
    case Components::Game::State::Game:
        return "Game";
    case Components::Game::State::Fail:
        return "Fail";
    case Components::Game::State::None:
        return "None";
    }
    return "None";
}

/// `state` and `subState` of the game entity; absent before the game system made it.
void FillState(SnapshotContext& context, json& game) {
    for (const Ecs::Entity e : context.world.Filter<Ecs::Inc<Components::Game>>()) {
        const Components::Game& state = context.world.Get<Components::Game>(e);
        game["state"] = StateName(state.state);
        game["subState"] = state.subState;
        return;
    }
}

/// `level` (counted from 0 over every level group) and the level's `scene`.
void FillLevel(SnapshotContext& context, json& game) {
    game["level"] = context.save.levelSaves->level;
    game["scene"] = context.scene;
}

/// `money`, the upgrade levels and `openUnitsCount`, as saved.
void FillProgress(SnapshotContext& context, json& game) {
    game["money"] = context.save.moneyService->Amount();
    const UpgradeSaves& upgrades = *context.save.upgradeSaves;
    game["upgrades"] = {{"unitsLevel", upgrades.unitsLevel},
                        {"hpLevel", upgrades.hpLevel},
                        {"damageLevel", upgrades.damageLevel}};
    game["openUnitsCount"] = context.save.playerSaves->openUnitsCount;
}

using Filler = void (*)(SnapshotContext&, json&);

// Every member of the snapshot's `game` object comes from one filler here. To show a new system
// (`door`, `characters`, `projectiles`, `slingshot`, `waves`...): write a filler above that adds its
// member under that name, leaving it absent while there is nothing to show (the door once
// destroyed), and list it below. A filler reads the game's state and nothing else (no addresses,
// no wall-clock time, no unordered containers), so that a replayed run writes the same bytes.
constexpr Filler kFillers[] = {FillState, FillLevel, FillProgress};

} // namespace

void GameSnapshot::FillGame(json& game) {
    SnapshotContext context{_runtime, _world, _save, _scene};
    for (const Filler fill : kFillers)
        fill(context, game);
}

} // namespace Client
