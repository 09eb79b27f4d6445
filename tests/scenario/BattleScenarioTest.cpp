// The battle played through the real executable: the player's shots wound and kill the marching
// enemies, and a level left alone is lost when the door falls.
#include "PlayedGame.h"

namespace {

class BattleScenarioTest : public Scenario::PlayedGame {};

TEST_F(BattleScenarioTest, TheBotsStonesAndArrowsWoundTheMarchingWaveAndKill) {
    // How soon the bot lands a killing shot depends on every random draw of the run: the snapshots
    // cover a minute of play, across a lost level and its restart.
    nlohmann::json script = nlohmann::json::array();
    for (int t = 2; t <= 70; t += 2)
        script.push_back({{"at", t}, {"snapshot", Snap("battle" + std::to_string(t) + ".json")}});
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 70.1, "", "--autoplay"), 0) << Output();
    bool woundedOnTheMarch = false;
    bool killed = false;
    for (int t = 2; t <= 70; t += 2) {
        const nlohmann::json game = Snapshot("battle" + std::to_string(t) + ".json")["game"];
        if (!game.contains("waves"))
            continue;
        int alive = 0;
        for (const auto& c : game["characters"]) {
            alive += c["team"] == 1;
            woundedOnTheMarch = woundedOnTheMarch || (t <= 24 && c["team"] == 1 && c["ai"] == "MoveToDoor" &&
                                                      c["health"] < c["maxHealth"]);
        }
        killed = killed || alive < game["waves"]["released"].get<int>();
    }
    EXPECT_TRUE(woundedOnTheMarch);
    EXPECT_TRUE(killed);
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
