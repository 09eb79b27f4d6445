// The battle played through the real executable: the player's shots wound and kill the marching
// enemies, and a level left alone is lost when the door falls.
#include "PlayedGame.h"

namespace {

class BattleScenarioTest : public Scenario::PlayedGame {};

TEST_F(BattleScenarioTest, TheBotsStonesAndArrowsWoundAndKillTheFirstWave) {
    ASSERT_EQ(Run({{{"at", 35}, {"snapshot", Snap("battle.json")}}}, {{"initDelaySeconds", 0}}, 35.1, "",
                  "--autoplay"),
              0)
        << Output();
    const nlohmann::json game = Snapshot("battle.json")["game"];
    const int released = game["waves"]["released"];
    int wounded = 0;
    for (const auto& c : game["characters"])
        if (c["team"] == 1 && c["health"] < c["maxHealth"])
            ++wounded;
    const int alive = int(game["characters"].size());
    // Some enemies were hit, and some have died of it.
    EXPECT_GT(wounded + (released - alive), 0) << game.dump();
    EXPECT_LT(alive, released) << game.dump();
}

TEST_F(BattleScenarioTest, ALevelLeftAloneIsLostWhenTheDoorFalls) {
    ASSERT_EQ(
        Run({{{"at", 1.3}, {"pointerDown", "lobby.start"}}, {{"at", 40}, {"snapshot", Snap("end.json")}}},
            {{"initDelaySeconds", 0}}, 40.1),
        0)
        << Output();
    bool lost = false;
    for (const auto& e : Events())
        lost = lost || (e["name"] == "level_finish" && e["params"]["result"] == "lose");
    EXPECT_TRUE(lost);
    const nlohmann::json end = Snapshot("end.json");
    EXPECT_FALSE(end["game"].contains("door")) << end["game"].dump();
    // The attackers' blows and the door's fall were heard.
    EXPECT_GT(end["audio"]["sounds"].value("sword_blow", 0), 0) << end["audio"].dump();
    EXPECT_EQ(end["audio"]["sounds"].value("door_break", 0), 1) << end["audio"].dump();
}

} // namespace
