/*
 * Drives the level loading system against a temporary save folder and a runtime whose scenes just
 * note their names when loaded. A test raises a command on a fresh entity, runs one frame, then
 * compares the names in loaded, the counter in save.levelSaves and the counter read back from
 * disk. The counter runs on through the groups and past their end, and the scene is picked from
 * it.
 */
#include "game/systems/game/LevelGroupLoadSystem.h"

#include "ecs/PipelineReady.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/Runtime.h"
#include "game/components/Game.h"
#include "game/core/config/LevelGroupConfig.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/core/save/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

class LevelGroupLoadSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // n runs on across the groups, so the sizes 5, 3 and 4 give Level0 to Level4, Level5 to
        // Level7 and Level8 to Level11.
        int n = 0;
        for (int size : {5, 3, 4}) {
            LevelGroupConfig::Group group;
            for (int i = 0; i < size; ++i) {
                std::string name = "Level" + std::to_string(n++);
                group.levels.push_back(name);
                runtime.Scenes().Register(name, [this, name](Engine::Scene&) { loaded.push_back(name); });
            }
            config.groups.push_back(group);
        }
        systems.Add<LevelGroupLoadSystem>();
        systems.Inject(*save.levelSaves).Inject(config).Inject(save).Inject(utility).Inject(runtime.Scenes());
        ASSERT_TRUE(EcsTests::InitAllSteps(systems));
    }

    void Raise(auto command) { world.Get<decltype(command)>(world.NewEntity()); }
    void Frame() {
        systems.Run();
        runtime.Frame(0.016f, 0.016f, false);
    }
    // Reads the folder through a new utility, so the result shows what was written to disk and not
    // the counter held in save.
    int SavedLevel() {
        Tavrine::SaveUtility reader(folder.Path());
        return SaveService::Load(reader).levelSaves->level;
    }

    // folder comes before utility, and utility before save, as each is built from the one above
    // it.
    Tavrine::Test::TemporaryFolder folder;
    Engine::Runtime runtime;
    Tavrine::SaveUtility utility{folder.Path()};
    SaveService save = SaveService::Load(utility);
    LevelGroupConfig config;
    std::vector<std::string> loaded;
    Ecs::World world;
    Ecs::Systems systems{world};
};

TEST_F(LevelGroupLoadSystemTest, CurrentLevelOfAFreshSaveIsTheFirstLevelAndIsSaved) {
    Raise(LevelLoadCurrentCmd{});
    Frame();
    EXPECT_EQ(loaded, std::vector<std::string>{"Level0"});
    EXPECT_EQ(SavedLevel(), 0);
    EXPECT_EQ(world.EntityCount(), 0u);
}

TEST_F(LevelGroupLoadSystemTest, NextLevelCrossesGroupsAndWrapsAfterTheLast) {
    save.levelSaves->level = 4;
    Raise(LevelNextCmd{});
    Frame();
    EXPECT_EQ(loaded.back(), "Level5"); // first level of the second group
    EXPECT_EQ(SavedLevel(), 5);

    // Level 11 is the last of twelve. The counter goes on to 12 and is not reset; 12 modulo 12
    // picks Level0.
    save.levelSaves->level = 11;
    Raise(LevelNextCmd{});
    Frame();
    EXPECT_EQ(save.levelSaves->level, 12);
    EXPECT_EQ(loaded.back(), "Level0");
    EXPECT_EQ(SavedLevel(), 12);
}

TEST_F(LevelGroupLoadSystemTest, RestartKeepsTheCounterAndTwoNextCommandsRaiseItTwice) {
    save.levelSaves->level = 7;
    Raise(LevelLoadCurrentCmd{});
    Frame();
    EXPECT_EQ(loaded.back(), "Level7");
    EXPECT_EQ(save.levelSaves->level, 7);

    Raise(LevelNextCmd{});
    Raise(LevelNextCmd{});
    Frame();
    EXPECT_EQ(save.levelSaves->level, 9);
    EXPECT_EQ(SavedLevel(), 9);
    EXPECT_EQ(loaded.back(), "Level9"); // the later request replaces the earlier one in the same frame
}

} // namespace
} // namespace Client
