#include "game/core/GameBoot.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/json/ContentFaults.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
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
    std::string error;
    EXPECT_TRUE(GameBoot::LoadContent(SLINGSHOT_CONTENT_DIR, assets, library, &animations, error)) << error;
    EXPECT_TRUE(library.HasScene("Startup"));
    for (const auto& group : assets.config.levelGroupConfig.groups)
        for (const auto& level : group.levels)
            EXPECT_TRUE(library.HasScene(level)) << level;
}

TEST_F(GameBootTest, ALevelTheConfigurationNamesMustExist) {
    const auto content = CopyOfContent();
    std::filesystem::remove(content / "scenes" / "Level05.json");
    std::string error;
    EXPECT_FALSE(GameBoot::LoadContent(content, assets, library, &animations, error));
    EXPECT_NE(error.find("config.json: /config/levelGroupConfig/groups/0/levels/4"), std::string::npos)
        << error;
    EXPECT_NE(error.find("\"Level05\""), std::string::npos) << error;
}

TEST_F(GameBootTest, AnUnknownGameBehaviourFieldNamesTheFileAndPath) {
    const auto content = CopyOfContent();
    std::ofstream(content / "scenes" / "Startup.json")
        << R"({"objects": [{"name": "Startup", "behaviours": [{"type": "ServicesInit", "prefab": "X"}]}]})";
    std::string error;
    EXPECT_FALSE(GameBoot::LoadContent(content, assets, library, &animations, error));
    EXPECT_NE(error.find("Startup.json"), std::string::npos) << error;
    EXPECT_NE(error.find("/objects/0/behaviours/0"), std::string::npos) << error;
}

} // namespace
} // namespace Client
