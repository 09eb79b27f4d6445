// The bot plays the real game headless through the player's input.
#include "PlayedGame.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class AutoplayScenarioTest : public Scenario::PlayedGame {};

TEST_F(AutoplayScenarioTest, TheBotStartsPlayFromTheLobbyAndAScriptSwitchesItOnAndOff) {
    struct Case {
        const char* name;
        nlohmann::json script;
        std::string options;
        const char* state; ///< At 5 s.
    };
    const nlohmann::json atFive = {{"at", 5}, {"snapshot", "end.json"}};
    const Case cases[] = {
        {"--autoplay", {atFive}, "--autoplay", "Game"},
        {"no bot", {atFive}, "", "Lobby"},
        {"switched on", {{{"at", 1}, {"autoplay", true}}, atFive}, "", "Game"},
        {"switched off", {{{"at", 0}, {"autoplay", false}}, atFive}, "--autoplay", "Lobby"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.script, nlohmann::json::object(), 5.5, "", c.options), 0) << c.name << "\n"
                                                                                  << Output();
        EXPECT_EQ(Snapshot("end.json")["game"]["state"], c.state) << c.name;
        std::filesystem::remove_all(dir / "data");
    }
}

// Level 1's two swordsmen leave at 2 s and 20 s (their waves' delays add up) and walk to the door in about 20
// s: a bot that aims well has won by 50 s, and one that misses by several degrees and reacts late is still at
// it. A win shows as the next level's lobby (the bot presses "win.next"), with the reward's coins and the
// first unlock.
TEST_F(AutoplayScenarioTest, TheBotWinsTheFirstLevelSoonerThanAWeakBot) {
    struct Case {
        const char* skill;
        int level; ///< At 50 s, counted from 0.
    };
    const Case cases[] = {{"1", 1}, {"0", 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(Run(nlohmann::json::array(), nlohmann::json::object(), 50, "",
                      std::string("--seed 3 --autoplay --snapshot end.json --autoplay-skill ") + c.skill),
                  0)
            << Output();
        const nlohmann::json game = Snapshot("end.json")["game"];
        EXPECT_EQ(game["level"], c.level) << "skill " << c.skill << "\n" << game.dump();
        if (c.level == 1) {
            EXPECT_GT(game["money"], 0) << game.dump();
            EXPECT_EQ(game["openUnitsCount"], 3) << game.dump();
        }
        std::filesystem::remove_all(dir / "data");
    }
}

// The upgrade tutorial covers every button but the units upgrade: the bot presses it as a player
// follows the hand, buying it when its coins cover the price, and then starts play. With no coins
// the press ends the tutorial all the same (this seed offers the lobby's video on another slot).
TEST_F(AutoplayScenarioTest, TheBotFollowsTheUpgradeTutorialWithOrWithoutTheCoins) {
    struct Case {
        const char* save;
        int unitsLevel;
    };
    for (const Case& c :
         {Case{"money=40 level=2 unitsLevel=0", 1}, Case{"money=0 level=2 unitsLevel=0", 0}}) {
        SCOPED_TRACE(c.save);
        ASSERT_EQ(Run({{{"at", 8}, {"snapshot", "end.json"}}}, {{"initDelaySeconds", 0}}, 8.5, c.save,
                      "--autoplay"),
                  0)
            << Output();
        const nlohmann::json game = Snapshot("end.json")["game"];
        EXPECT_EQ(game["state"], "Game") << game.dump();
        EXPECT_EQ(game["upgrades"]["unitsLevel"], c.unitsLevel) << game.dump();
        EXPECT_EQ(game["money"], 0) << game.dump();
        std::filesystem::remove_all(dir / "data");
    }
}

TEST_F(AutoplayScenarioTest, TheSameSeedAndSkillPlayTheSameRun) {
    std::string ends[2];
    for (std::string& end : ends) {
        ASSERT_EQ(Run(nlohmann::json::array(), nlohmann::json::object(), 30, "",
                      "--autoplay --autoplay-skill 0.5 --snapshot end.json"),
                  0)
            << Output();
        end = Text(dir / "end.json");
        std::filesystem::remove_all(dir / "data");
    }
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_GT(Snapshot("end.json")["game"]["projectiles"].size(), 0u);
}

} // namespace
