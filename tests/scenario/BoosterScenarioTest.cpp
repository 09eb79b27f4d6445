// The enemy's booster played through the real executable: from the sixth level on it follows the
// first wave to the door, and the blows of the soldiers around it land one point harder.
#include "PlayedGame.h"

#include <set>

namespace {

using nlohmann::json;

class BoosterScenarioTest : public Scenario::PlayedGame {};

TEST_F(BoosterScenarioTest, ASoldierBesideTheBoosterHitsTheDoorOnePointHarder) {
    json script = json::array({{{"at", 1.3}, {"pointerDown", "lobby.start"}}});
    const int from = 40, to = 136; // quarter seconds: 10 s to 34 s, while the door falls
    for (int k = from; k <= to; ++k)
        script.push_back({{"at", k * 0.25}, {"snapshot", Snap("q" + std::to_string(k) + ".json")}});
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, to * 0.25 + 0.1, "level=5"), 0) << Output();

    bool bardFollows = false;
    int boostedDamage = -1;
    std::set<int> blows; // the door's losses between two snapshots
    int door = -1;
    for (int k = from; k <= to; ++k) {
        const json game = Snapshot("q" + std::to_string(k) + ".json")["game"];
        ASSERT_EQ(game["scene"], "Level06");
        for (const json& c : game["characters"]) {
            bardFollows = bardFollows || (c["kind"] == "EnemyBard" && c["ai"] == "Bard");
            if (c["kind"] == "EnemySwordsman" && c["buff"] == 1)
                boostedDamage = c["damage"].get<int>() + 1;
        }
        if (!game.contains("door"))
            break;
        const int health = game["door"]["health"];
        if (door >= 0 && health < door)
            blows.insert(door - health);
        door = health;
    }
    EXPECT_TRUE(bardFollows);
    // Its tune was heard while it played beside the soldier it follows.
    const json sounds = Snapshot("q" + std::to_string(to) + ".json")["audio"]["sounds"];
    EXPECT_GE(sounds.value("bard_tune", 0), 1) << sounds.dump();
    ASSERT_EQ(boostedDamage, 11) << "a swordsman's 10 and one booster's 1";
    EXPECT_TRUE(blows.count(boostedDamage)) << "no blow of " << boostedDamage << " at the door";
}

} // namespace
