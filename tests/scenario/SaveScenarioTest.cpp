// Saved values that the game cannot use as they are (written by another tool): the game plays the
// nearest values it knows and leaves the stored ones alone.
#include "RunGame.h"
#include "engine/json/ContentFaults.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/core/save/TemporaryFolder.h"

#include <climits>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(SaveScenarioTest, ALevelOutsideItsRangePlaysAsTheNearestAndStaysStored) {
    struct Case {
        std::int32_t level;
        const char* shown;
    };
    for (const Case& c : {Case{INT_MAX, "LEVEL 1000000"}, Case{-1, "LEVEL 1"}}) {
        Tavrine::Test::TemporaryFolder folder;
        {
            Tavrine::SaveUtility writer(folder.Path() / "data");
            Client::SaveService save = Client::SaveService::Load(writer);
            save.levelSaves->level = c.level;
            ASSERT_TRUE(Engine::Testing::Loaded(save.Save(writer)));
        }
        std::ofstream(folder.Path() / "script.json") << R"([{"at": 1.5, "snapshot": "lobby.json"}])";
        const Scenario::Ran ran = Scenario::RunSlingshot(
            folder.Path(), "--headless --data-dir data --script script.json --max-seconds 1.6");
        ASSERT_EQ(ran.status, 0) << ran.output;
        const nlohmann::json lobby = nlohmann::json::parse(Scenario::ReadText(folder.Path() / "lobby.json"));
        std::string text;
        for (const auto& widget : lobby["widgets"])
            if (widget["name"] == "lobby.level")
                text = widget["text"];
        EXPECT_EQ(text, c.shown);
        Tavrine::SaveUtility reader(folder.Path() / "data");
        const Client::SaveService saved = Client::SaveService::Load(reader);
        EXPECT_EQ(saved.levelSaves->level, c.level) << "the stored value stays";
    }
}

} // namespace
