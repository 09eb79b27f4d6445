// Units shot from the slingshot, played through the real executable headless and seeded: they fly
// as rag-dolls, stand up and fight for the player.
#include "PlayedGame.h"

#include <algorithm>

namespace {

using nlohmann::json;

class UnitsScenarioTest : public Scenario::PlayedGame {
protected:
    /// The level started, then a tap on the field every 4 s from 4 s on, `shots` of them.
    static json Taps(int shots) {
        json script =
            json::array({{{"at", 1.5}, {"pointerDown", "lobby.start"}}, {{"at", 1.55}, {"pointer", "up"}}});
        for (int i = 0; i < shots; ++i) {
            const double at = 4.0 + 4.0 * i;
            script.push_back({{"at", at}, {"pointer", "down"}, {"pos", {640, 300}}});
            script.push_back({{"at", at + 0.05}, {"pointer", "up"}, {"pos", {640, 300}}});
        }
        return script;
    }
    /// A snapshot at `at`, put in its place in time: the script's steps run in their order.
    void SnapAt(json& script, double at, const std::string& name) {
        auto later = std::find_if(script.begin(), script.end(),
                                  [at](const json& step) { return step["at"].get<double>() > at; });
        const json step = {{"at", at}, {"snapshot", Snap(name + ".json")}};
        script.insert(later, step);
    }
    json Game(const std::string& name) { return Snapshot(name + ".json")["game"]; }
    static int UnitsInFlight(const json& game) { return game["projectiles"]["unit"]; }
    /// The player's living soldiers of the snapshot.
    static std::vector<json> PlayerSoldiers(const json& game) {
        std::vector<json> found;
        for (const json& c : game["characters"])
            if (c["team"] == 0)
                found.push_back(c);
        return found;
    }
};

// Fresh save with three items open: stone, arrow, swordsman. The third shot (about 12.9 s) is the
// first unit, the sixth (about 25.2 s) the same rag-doll again, taken back from its pool.
TEST_F(UnitsScenarioTest, TheThirdAndSixthShotsFlyAUnitThatBecomesASoldierWhoGoesForTheEnemy) {
    json script = Taps(6);
    SnapAt(script, 12.5, "beforeUnit");
    SnapAt(script, 13.5, "flying");
    SnapAt(script, 20.6, "stood");
    SnapAt(script, 22.0, "walked");
    SnapAt(script, 25.5, "secondFlying");
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 25.6, "openUnitsCount=3"), 0) << Output();

    EXPECT_EQ(UnitsInFlight(Game("beforeUnit")), 0);
    EXPECT_TRUE(PlayerSoldiers(Game("beforeUnit")).empty());
    EXPECT_EQ(UnitsInFlight(Game("flying")), 1);
    EXPECT_TRUE(PlayerSoldiers(Game("flying")).empty());

    // Within the launched unit's 10 s: one soldier of the player's team.
    const json stood = Game("stood");
    EXPECT_EQ(UnitsInFlight(stood), 0);
    const std::vector<json> soldiers = PlayerSoldiers(stood);
    ASSERT_EQ(soldiers.size(), 1u) << stood.dump();
    EXPECT_EQ(soldiers[0]["kind"], "Swordsman");
    EXPECT_EQ(soldiers[0]["maxHealth"], 100);

    // It makes for the nearest enemy: its brain attacks, and it has moved.
    const std::vector<json> later = PlayerSoldiers(Game("walked"));
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later[0]["ai"], "Attack") << Game("walked").dump();
    EXPECT_NE(later[0]["position"], soldiers[0]["position"]);

    // The sixth shot takes the same rag-doll back from its pool and flies it again.
    EXPECT_EQ(UnitsInFlight(Game("secondFlying")), 1);
    EXPECT_EQ(Log().find("has no rag-doll"), std::string::npos);
}

TEST_F(UnitsScenarioTest, UnitsLevelOneShootsTwoUnitsWithTheHealthAndDamageUpgrades) {
    json script = Taps(3);
    SnapAt(script, 13.5, "flying");
    SnapAt(script, 23.1, "stood");
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 23.2, "openUnitsCount=3 unitsLevel=1 hpLevel=2"), 0)
        << Output();
    EXPECT_EQ(UnitsInFlight(Game("flying")), 2);
    const std::vector<json> soldiers = PlayerSoldiers(Game("stood"));
    ASSERT_EQ(soldiers.size(), 2u) << Game("stood").dump();
    const json config = Read(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "config.json");
    const int perLevel = config["config"]["upgrade"]["hp"]["multiplier"];
    for (const json& s : soldiers)
        EXPECT_EQ(s["maxHealth"], 100 + 2 * perLevel);
}

} // namespace
