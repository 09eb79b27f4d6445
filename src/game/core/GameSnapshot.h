#pragma once

#include "engine/automation/Snapshot.h"
#include "game/core/GameSnapshotRecord.h"

#include <string>

namespace Ecs {
class World;
}

namespace Client {

class GameService;
class SaveService;

/// The `game` member of a snapshot while a level runs: the state of the level, the saved progress
/// and, as their systems are built, the battle. The fields are listed in GameSnapshot.cpp.
class GameSnapshot : public Engine::SnapshotGameProvider {
public:
    GameSnapshot(Ecs::World& world, const SaveService& save, std::string scene,
                 const GameService& gameService)
        : _world(world), _save(save), _scene(std::move(scene)), _gameService(gameService) {}

    /// The `game` member as plain values, filled again now (its storage is kept between calls).
    const GameSnapshotRecord& Fill();
    void FillGame(nlohmann::json& game) override;

private:
    Ecs::World& _world;
    const SaveService& _save;
    std::string _scene;
    const GameService& _gameService;
    GameSnapshotRecord _record;
};

} // namespace Client
