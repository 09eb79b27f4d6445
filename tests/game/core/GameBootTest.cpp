#include "game/core/GameBoot.h"

#include "engine/Runtime.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/json/ContentFaults.h"
#include "engine/ui/UiWorld.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Client {
namespace {

class GameBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            Engine::Testing::Loaded(animations.Load(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "anim")));
    }
    /// A copy of the shipped content that a test may break.
    std::filesystem::path CopyOfContent() {
        std::filesystem::copy(SLINGSHOT_CONTENT_DIR, folder.Path() / "content",
                              std::filesystem::copy_options::recursive);
        return folder.Path() / "content";
    }

    Engine::AnimationLibrary animations;
    GameAssets assets;
    Engine::ContentLibrary library;
    Tavrine::Test::TemporaryFolder folder;
};

TEST_F(GameBootTest, TheShippedContentLoadsWithEveryReaderAndNamesShippedControllers) {
    EXPECT_TRUE(
        Engine::Testing::Loaded(GameBoot::LoadContent(SLINGSHOT_CONTENT_DIR, assets, library, &animations)));
    EXPECT_TRUE(library.HasScene("Startup"));
    for (const auto& group : assets.config.levelGroupConfig.groups)
        for (const auto& level : group.levels)
            EXPECT_TRUE(library.HasScene(level)) << level;
}

TEST_F(GameBootTest, EveryNameTheConfigurationHoldsMustExist) {
    const struct {
        const char* removed;
        const char* message;
    } cases[] = {
        {"scenes/Level05.json",
         "config.json: at /config/levelGroupConfig/groups/0/levels/4: expected the name of a "
         "scene under scenes/ (found \"Level05\")"},
        {"templates/characters/Knight.json",
         "config.json: at /config/playerExperience/lockItems/6: expected a lock "
         "item whose characterPrefab names a template under templates/ (found "
         "\"Knight\")"},
        {"scenes/Startup.json",
         "scenes: expected the scene \"Startup\" that the game starts on (found none)"},
    };
    for (const auto& c : cases) {
        const auto content = CopyOfContent();
        std::filesystem::remove(content / c.removed);
        Engine::ContentLibrary fresh;
        const Engine::Status loaded = GameBoot::LoadContent(content, assets, fresh, &animations);
        ASSERT_FALSE(loaded.Ok()) << c.removed;
        EXPECT_NE(loaded.Err().Text().find(c.message), std::string::npos) << loaded.Err().Text();
        std::filesystem::remove_all(content);
    }
}

TEST(GameBootLoadTest, TheGameRefusesToLoadBeforeTheModulesItsContentIsCheckedAgainst) {
    struct Case {
        bool animation;
        bool ui;
        const char* found;
    };
    for (const Case& c :
         {Case{false, true, "no animation module"}, Case{true, false, "no interface module"}}) {
        Tavrine::Test::TemporaryFolder folder;
        Engine::Runtime runtime;
        std::string error;
        ASSERT_TRUE(runtime.GetPaths().Init(folder.Path().string(), SLINGSHOT_CONTENT_DIR, error)) << error;
        if (c.animation)
            Engine::AnimationWorld::Install(runtime);
        if (c.ui)
            Engine::UiWorld::Install(runtime);
        GameBoot game;
        const Engine::Status loaded = game.Load(runtime);
        ASSERT_FALSE(loaded.Ok()) << c.found;
        EXPECT_EQ(loaded.Err().expected, "the animation and interface modules installed before it");
        EXPECT_EQ(loaded.Err().found, c.found);
        EXPECT_FALSE(runtime.Scenes().LoadScene("Startup")) << c.found << ": no scene was made loadable";
    }
}

TEST_F(GameBootTest, AnUnknownGameBehaviourFieldNamesTheFileAndPath) {
    const auto content = CopyOfContent();
    std::ofstream(content / "scenes" / "Startup.json")
        << R"({"objects": [{"name": "Startup", "behaviours": [{"type": "ServicesInit", "prefab": "X"}]}]})";
    const Engine::Status loaded = GameBoot::LoadContent(content, assets, library, &animations);
    ASSERT_FALSE(loaded.Ok());
    EXPECT_THAT(loaded.Err().file, testing::EndsWith("content/scenes/Startup.json")) << loaded.Err().Text();
    EXPECT_THAT(loaded.Err().where, testing::StartsWith("/objects/0/behaviours/0")) << loaded.Err().Text();
}

} // namespace
} // namespace Client
