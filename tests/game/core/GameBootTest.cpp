/*
 * Checks that the shipped content loads and that broken content is refused with an error naming
 * the file, the place in it, what was expected and what was found. Tests that break something work
 * on a copy in a temporary folder: they remove, overwrite or patch one file, load the copy and
 * inspect the returned status. LoadAsTheGame installs interface and render worlds first, so names
 * that refer to their content are resolved too; other tests pass the animation library alone. One
 * test calls GameBoot::Load on a runtime that lacks one module.
 */
#include "game/core/GameBoot.h"

#include "engine/Runtime.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/core/Log.h"
#include "engine/json/ContentFaults.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiWorld.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace Client {
namespace {

class GameBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // with an animation library that did not load.
        ASSERT_TRUE(
            Engine::Testing::Loaded(animations.Load(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "anim")));
    }
    /// A copy of the shipped content that a test may break.
    std::filesystem::path CopyOfContent() {
        // Copying without an overwrite option fails on files that already exist, so a test that
        // copies in a loop has to remove the previous copy first.
        std::filesystem::copy(SLINGSHOT_CONTENT_DIR, folder.Path() / "content",
                              std::filesystem::copy_options::recursive);
        return folder.Path() / "content";
    }

    /// Loads `content` as the game starts: the interface and render content first, then the game's
    /// with every name resolved against them.
    Engine::Status LoadAsTheGame(const std::filesystem::path& content) {
        // The runtime is local, so each call starts with newly installed interface and render
        // worlds, and they are gone when the call returns.
        Engine::Runtime runtime;
        Engine::UiWorld& ui = Engine::UiWorld::Install(runtime);
        Engine::RenderWorld& render = Engine::RenderWorld::Install(runtime, Engine::CreateNullRenderer());
        // A fault in the interface content returns from here, before the render or game content is
        // read; the order decides which error a test sees.
        if (Engine::Status loaded = ui.LoadContent(content); !loaded)
            return loaded;
        if (Engine::Status loaded = render.LoadContent(content); !loaded)
            return loaded;
        // A new library for each call, so a scene registered by an earlier load cannot satisfy a
        // name in this one.
        Engine::ContentLibrary fresh;
        return GameBoot::LoadContent(content, assets, fresh, {&animations, &ui, &render});
    }
    /// Replaces the first `from` in the content file `file` with `to`.
    static void Plant(const std::filesystem::path& file, const std::string& from, const std::string& to) {
        std::stringstream text;
        // The temporary stream closes at the end of the statement, so the file is no longer open
        // for reading when it is rewritten below.
        text << std::ifstream(file).rdbuf();
        std::string planted = text.str();
        // Finds the first occurrence only; later ones stay as shipped. With a text that occurs
        // many times, such as a soldier count, the expected path in the error belongs to the
        // first.
        const std::size_t at = planted.find(from);
        // Reports a pattern that no longer matches the shipped file. The assertion leaves this
        // function only: the file stays unchanged and the calling test carries on, already marked
        // as failed.
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        planted.replace(at, from.size(), to);
        // The temporary stream is flushed and closed at the end of the statement, so the next load
        // reads the complete text.
        std::ofstream(file, std::ios::trunc) << planted;
    }

    Engine::AnimationLibrary animations;
    GameAssets assets;
    Engine::ContentLibrary library;
    Tavrine::Test::TemporaryFolder folder;
};

TEST_F(GameBootTest, TheShippedContentLoadsWithEveryReaderAndNamesShippedControllers) {
    EXPECT_TRUE(Engine::Testing::Loaded(
        GameBoot::LoadContent(SLINGSHOT_CONTENT_DIR, assets, library, {&animations})));
    EXPECT_TRUE(library.HasScene("Startup"));
    // Walks the levels of each configured group, and prints the level's name if its scene is not
    // in the library.
    for (const auto& group : assets.config.levelGroupConfig.groups)
        for (const auto& level : group.levels)
            EXPECT_TRUE(library.HasScene(level)) << level;
}

TEST_F(GameBootTest, EveryNameTheConfigurationHoldsMustExist) {
    // Each case removes one file that something else refers to, and the error must point at the
    // reference rather than at the removed file. Indices count from zero: Level05 is reported at
    // levels/4 of group 0.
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
    // Every case breaks its own copy, so an error can come only from the file that this case
    // removed.
    for (const auto& c : cases) {
        const auto content = CopyOfContent();
        std::filesystem::remove(content / c.removed);
        Engine::ContentLibrary fresh;
        const Engine::Status loaded = GameBoot::LoadContent(content, assets, fresh, {&animations});
        // Stops here if the load succeeded, because the next line reads the error.
        ASSERT_FALSE(loaded.Ok()) << c.removed;
        EXPECT_NE(loaded.Err().Text().find(c.message), std::string::npos) << loaded.Err().Text();
        // Clears the place for the next case's copy.
        std::filesystem::remove_all(content);
    }
}

TEST(GameBootLoadTest, TheGameRefusesToLoadBeforeTheModulesItsContentIsCheckedAgainst) {
    struct Case {
        bool animation;
        bool ui;
        bool render;
        const char* found;
    };
    // Each case leaves out exactly one of the three modules, so the text in `found` can be tied to
    // that module.
    for (const Case& c :
         {Case{false, true, true, "no animation module"}, Case{true, false, true, "no interface module"},
          Case{true, true, false, "no render module"}}) {
        Tavrine::Test::TemporaryFolder folder;
        Engine::Runtime runtime;
        const Engine::Status ready = runtime.GetPaths().Init(folder.Path().string(), SLINGSHOT_CONTENT_DIR);
        ASSERT_TRUE(ready) << ready.Err().Text();
        if (c.animation)
            Engine::AnimationWorld::Install(runtime);
        if (c.ui)
            Engine::UiWorld::Install(runtime);
        if (c.render)
            Engine::RenderWorld::Install(runtime, Engine::CreateNullRenderer());
        GameBoot game;
        const Engine::Status loaded = game.Load(runtime);
        ASSERT_FALSE(loaded.Ok()) << c.found;
        // The expectation is worded the same in all three cases; only `found` tells which module
        // is absent.
        EXPECT_EQ(loaded.Err().expected, "the animation, interface and render modules installed before it");
        EXPECT_EQ(loaded.Err().found, c.found);
        // A refused load must leave nothing behind: had the scenes been registered before the
        // check, this call would succeed.
        EXPECT_FALSE(runtime.Scenes().LoadScene("Startup")) << c.found << ": no scene was made loadable";
    }
}

TEST_F(GameBootTest, AnUnknownGameBehaviourFieldNamesTheFileAndPath) {
    const auto content = CopyOfContent();
    // Replaces the whole scene with one object and one behaviour that has an extra field, so the
    // fault can lie only under /objects/0/behaviours/0.
    std::ofstream(content / "scenes" / "Startup.json")
        << R"({"objects": [{"name": "Startup", "behaviours": [{"type": "ServicesInit", "prefab": "X"}]}]})";
    const Engine::Status loaded = GameBoot::LoadContent(content, assets, library, {&animations});
    ASSERT_FALSE(loaded.Ok());
    // Compares the end of the path, since its beginning is the temporary folder.
    EXPECT_THAT(loaded.Err().file, testing::EndsWith("content/scenes/Startup.json")) << loaded.Err().Text();
    EXPECT_THAT(loaded.Err().where, testing::StartsWith("/objects/0/behaviours/0")) << loaded.Err().Text();
}

TEST_F(GameBootTest, TheShippedContentResolvesEveryNameAgainstTheInterfaceAndRenderContent) {
    // Capturing starts before the load, because a load can succeed and still log a warning, which
    // the status would not show.
    Engine::LogCapture log;
    EXPECT_TRUE(Engine::Testing::Loaded(LoadAsTheGame(SLINGSHOT_CONTENT_DIR)));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, ""), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 0);
}

TEST_F(GameBootTest, ALevelTheGameWouldTripOnIsRefusedNamingTheFilePathAndValue) {
    // Each case swaps one piece of text in one file. For the door, 650 becomes -5, and the refusal
    // has to contain "/doorHealth", "an integer of at least 1" and "-5". The `from` texts must
    // match the shipped files exactly, spaces and line breaks included, as the wave point list
    // does.
    const struct {
        const char* name;
        const char* file;
        const char* from;
        const char* to;
        Engine::Error refusal; ///< Each part must be in the refusal's.
    } cases[] = {
        {"no active wave point",
         "scenes/Level01.json",
         R"("type": "EnemyWavePoint",)",
         R"("type": "EnemyWavePoint", "isActive": false,)",
         {"Level01.json", "/objects/0/behaviours/0/enemyWavePoints", "at least one active wave point",
          "WavePoints/Point0"}},
        {"no wave point listed",
         "scenes/Level01.json",
         "\"enemyWavePoints\": [\n      \"WavePoints/Point0\"\n     ]",
         "\"enemyWavePoints\": []",
         {"Level01.json", "/objects/0/behaviours/0/enemyWavePoints", "active wave point", "[]"}},
        {"unknown material",
         "scenes/Level01.json",
         R"("material": "rock")",
         R"("material": "chrome")",
         {"Level01.json", "/renderer/material", "a material of render/materials.json (on the object \"",
          "\"chrome\""}},
        {"canvas names a widget the layout lacks",
         "scenes/Level01.json",
         R"("winScreen": "win")",
         R"("winScreen": "victory")",
         {"Level01.json", "/winScreen", "the name of a widget of", "\"victory\""}},
        {"canvas names no layout",
         "scenes/Level01.json",
         R"("layout": "Level")",
         R"("layout": "Levels")",
         {"Level01.json", "/layout", "an interface layout", "\"Levels\""}},
        {"layout lacks a button the game listens for",
         "ui/Level.json",
         R"("name": "lobby.start")",
         R"("name": "lobby.begin")",
         {"Level.json", "", "a widget \"lobby.start\" on the interface", "none"}},
        {"layout lacks a widget a view binds",
         "ui/Level.json",
         R"("name": "settings.close")",
         R"("name": "settings.exit")",
         {"Level.json", "", "a widget \"settings.close\" below \"settings\", which the settings screen",
          "none"}},
        {"door without health",
         "scenes/Level01.json",
         R"("doorHealth": 650)",
         R"("doorHealth": -5)",
         {"Level01.json", "/doorHealth", "an integer of at least 1", "-5"}},
        {"wave of fewer than no soldiers",
         "scenes/Level01.json",
         R"("count": 1)",
         R"("count": -2)",
         {"Level01.json", "/list/0/count", "an integer from 0 to 1000", "-2"}},
        {"wave before play starts",
         "scenes/Level01.json",
         R"("delay": 2,)",
         R"("delay": -2,)",
         {"Level01.json", "/list/0/delay", "a number from 0 to 3600", "-2"}},
        {"weightless rag-doll bone",
         "templates/units/ArcherRagdoll.json",
         R"("mass": 3)",
         R"("mass": -3)",
         {"ArcherRagdoll.json", "/bones/0/mass", "a number from 0.01 to 1000", "-3"}},
        {"the player's units in an unknown material",
         "config.json",
         R"("playerTeamMaterial": "team_player")",
         R"("playerTeamMaterial": "team_plum")",
         {"config.json", "/config/playerTeamMaterial", "a material of render/materials.json",
          "\"team_plum\""}},
        {"a silent button that is no widget",
         "audio/moments.json",
         R"("silentButtons": ["lobby.start"])",
         R"("silentButtons": ["lobby.start", "lobby.stat"])",
         {"moments.json", "/silentButtons/1", "a widget of an interface layout", "\"lobby.stat\""}},
    };
    for (const auto& c : cases) {
        const auto content = CopyOfContent();
        Plant(content / c.file, c.from, c.to);
        const Engine::Status loaded = LoadAsTheGame(content);
        ASSERT_FALSE(loaded) << c.name;
        const Engine::Error& error = loaded.Err();
        // The four parts are compared separately, so a failure shows which one is wrong, and as
        // substrings, so a case need not spell out the full path or sentence.
        EXPECT_NE(error.file.find(c.refusal.file), std::string::npos) << c.name << ": " << error.Text();
        EXPECT_NE(error.where.find(c.refusal.where), std::string::npos) << c.name << ": " << error.Text();
        EXPECT_NE(error.expected.find(c.refusal.expected), std::string::npos)
            << c.name << ": " << error.Text();
        EXPECT_NE(error.found.find(c.refusal.found), std::string::npos) << c.name << ": " << error.Text();
        std::filesystem::remove_all(content);
    }
}

TEST_F(GameBootTest, AnEmptyWavePointEntryIsAWarningAndTheLevelStillLoads) {
    const auto content = CopyOfContent();
    // The null follows Point0 and Point1, so it has index 2 in the list, which is the index the
    // warning must name.
    Plant(content / "scenes/Level02.json", R"("WavePoints/Point1")", R"("WavePoints/Point1", null)");
    Engine::LogCapture log;
    EXPECT_TRUE(Engine::Testing::Loaded(LoadAsTheGame(content)));
    // Exactly one warning: the empty entry is reported once, although the level is still accepted.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                        "Level02.json: at /objects/0/behaviours/0/enemyWavePoints/2: "
                        "SceneData.enemyWavePoints[] Null element"),
              1);
}

} // namespace
} // namespace Client
