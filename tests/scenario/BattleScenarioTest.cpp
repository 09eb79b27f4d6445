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
        Run({{{"at", 1.3}, {"pointerDown", "lobby.start"}}, {{"at", 80}, {"snapshot", Snap("end.json")}}},
            {{"initDelaySeconds", 0}}, 80.1),
        0)
        << Output();
    double started = -1, finished = -1, played = -1;
    for (const auto& e : Events()) {
        if (e["name"] == "level_start")
            started = e["time"];
        if (e["name"] == "level_finish" && e["params"]["result"] == "lose") {
            finished = e["time"];
            played = e["params"]["time"];
        }
    }
    ASSERT_GT(finished, 0) << "lost";
    // Its time is the time played, from the level's start to the door's fall.
    EXPECT_NEAR(played, finished - started, 0.05);
    EXPECT_GT(played, 10);
    const nlohmann::json end = Snapshot("end.json");
    EXPECT_FALSE(end["game"].contains("door")) << end["game"].dump();
    // The attackers' blows and the door's fall were heard.
    EXPECT_GT(end["audio"]["sounds"].value("sword_blow", 0), 0) << end["audio"].dump();
    EXPECT_EQ(end["audio"]["sounds"].value("door_break", 0), 1) << end["audio"].dump();
}

TEST_F(BattleScenarioTest, TheDoorFallsInStepsOfItsAttackersBlowsAtTheRateOfTheirClips) {
    // The first level's swordsmen: their blow, and their attack clip with its one blow event.
    const std::filesystem::path content(SLINGSHOT_CONTENT_DIR);
    const int damage =
        Read(content / "templates" / "characters" / "EnemySwordsman.json")["behaviours"][0]["damage"];
    const nlohmann::json clip = Read(content / "anim" / "clips" / "MeleeAttack.json");
    ASSERT_EQ(clip["events"].size(), 1u);
    const double clipSeconds = clip["length"];
    const double step = 0.1;
    const int from = 150, to = 800; // 15 s to 80 s
    nlohmann::json script = nlohmann::json::array({{{"at", 1.3}, {"pointerDown", "lobby.start"}}});
    for (int i = from; i <= to; ++i)
        script.push_back({{"at", i * step}, {"snapshot", Snap("d" + std::to_string(i) + ".json")}});
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, to * step + 0.1), 0) << Output();
    int lost = 0;             ///< Health the door lost while it stood.
    double expectedBlows = 0; ///< Attack clips' blow events over the time each attacker battered.
    int mostAttackers = 0;
    int previous = -1;
    int attackers = 0;
    bool fell = false;
    for (int i = from; i <= to; ++i) {
        const nlohmann::json game = Snapshot("d" + std::to_string(i) + ".json")["game"];
        if (!game.contains("door")) {
            fell = previous >= 0;
            break;
        }
        const int health = game["door"]["health"];
        if (previous >= 0) {
            EXPECT_EQ((previous - health) % damage, 0)
                << "at " << i * step << " s: " << previous << " to " << health;
            lost += previous - health;
            expectedBlows += attackers * step / clipSeconds;
        }
        previous = health;
        attackers = 0;
        for (const auto& c : game["characters"])
            attackers += c["ai"] == "AttackDoor";
        mostAttackers = std::max(mostAttackers, attackers);
    }
    ASSERT_TRUE(fell) << "the door fell within " << to * step << " s";
    ASSERT_GT(mostAttackers, 0);
    // Each attacker's first blow comes part-way into its first clip: up to one blow each short.
    EXPECT_NEAR(double(lost + previous) / damage, expectedBlows, mostAttackers + 1.0)
        << "the last blow took the door's last " << previous;
}

} // namespace
