/*
 * Reduces the next-level and reload requests to LevelLoadCmd records holding a level id, then
 * carries those out in the same Run. Each load finds the level's group, loads the scene at its
 * position there and writes the saves. Every command is deleted once handled, so it acts once.
 */
#include "game/systems/game/LevelGroupLoadSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/components/Game.h"
#include "game/core/config/LevelGroupConfig.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"

namespace Client {

using namespace Components;

void LevelGroupLoadSystem::Inject(const Ecs::Shared& shared) {
    _levelState = &shared.Get<LevelSaves>();
    _levelGroupConfig = &shared.Get<LevelGroupConfig>();
    _saveService = &shared.Get<SaveService>();
    _saveUtility = &shared.Get<Tavrine::SaveUtility>();
    _scenes = &shared.Get<Engine::SceneManager>();
}

void LevelGroupLoadSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<LevelNextCmd>>()) {
        // At maxLevel the sum is cut back to maxLevel, so finishing the last level loads it again.
        const std::int32_t next =
            std::min(LevelSavesExtension::GetLevel(*_levelState) + 1, LevelSavesExtension::maxLevel);
        world.Get<LevelLoadCmd>(world.NewEntity()).id = next;
        // Set before the loading loop below, so the save made there already holds the new level.
        _levelState->level = next;
        world.DelEntity(e);
    }
    for (Ecs::Entity e : world.Filter<Ecs::Inc<LevelLoadCurrentCmd>>()) {
        world.Get<LevelLoadCmd>(world.NewEntity()).id = LevelSavesExtension::GetLevel(*_levelState);
        world.DelEntity(e);
    }
    // Includes the requests made just above: they joined before this loop began.
    for (Ecs::Entity e : world.Filter<Ecs::Inc<LevelLoadCmd>>()) {
        int position = 0;
        // Also fills position, the level's index within the group. The at() below throws if that
        // index is out of range.
        const LevelGroupConfig::Group& group =
            _levelGroupConfig->GetGroupWithLevel(world.Get<LevelLoadCmd>(e).id, position);
        _scenes->LoadScene(group.levels.at(std::size_t(position)));
        // A failed save is only logged; the scene load has already been requested and goes ahead.
        if (Engine::Status saved = _saveService->Save(*_saveUtility); !saved)
            Engine::Log::Error("LevelGroupLoadSystem: {}", saved.Err().Text());
        world.DelEntity(e);
    }
}

} // namespace Client
