// Units shot from the slingshot, played through the real executable headless and seeded: they fly
// as rag-dolls, stand up and fight for the player.
#include "PlayedGame.h"

#include <algorithm>

namespace {

using nlohmann::json;

class UnitsScenarioTest : public Scenario::PlayedGame {
protected:
    /// The level started, then a tap on the field every 3.5 s from 4 s on, `shots` of them.
    static json Taps(int shots) {
        json script =
            json::array({{{"at", 1.5}, {"pointerDown", "lobby.start"}}, {{"at", 1.55}, {"pointer", "up"}}});
        for (int i = 0; i < shots; ++i) {
            const double at = 4.0 + 3.5 * i;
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

// Fresh save with three items open: stone, arrow, swordsman. The third shot (about 12.4 s) is the
// first unit, the sixth (about 22.9 s) the same rag-doll again, taken back from its pool. Snapshots
// every half second show when each flies and when its soldier stands.
TEST_F(UnitsScenarioTest, TheThirdAndSixthShotsFlyAUnitThatBecomesASoldierWhoGoesForTheEnemy) {
    json script = Taps(6);
    const double from = 11, to = 34.5;
    for (double at = from; at <= to; at += 0.5)
        SnapAt(script, at, "at" + std::to_string(int(at * 10)));
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, to + 0.1, "openUnitsCount=3"), 0) << Output();

    struct Moment {
        double at;
        json game;
    };
    std::vector<Moment> moments;
    for (double at = from; at <= to; at += 0.5)
        moments.push_back({at, Game("at" + std::to_string(int(at * 10)))});
    // The times at which a unit started to fly, and at which the number of the player's soldiers rose.
    std::vector<double> shots, stood;
    int flying = 0;
    std::size_t soldiers = 0;
    for (const Moment& m : moments) {
        if (UnitsInFlight(m.game) > flying)
            shots.push_back(m.at);
        if (PlayerSoldiers(m.game).size() > soldiers)
            stood.push_back(m.at);
        flying = UnitsInFlight(m.game);
        soldiers = PlayerSoldiers(m.game).size();
    }
    ASSERT_EQ(shots.size(), 2u) << "the third and the sixth shot";
    ASSERT_GE(stood.size(), 1u);
    // Flight, rest and stand-up take at least 3.3 s, and a unit is given 10 s.
    EXPECT_GE(stood[0] - shots[0], 3.0);
    EXPECT_LE(stood[0] - shots[0], 10.5);
    const auto at = [&](double t) -> const json& {
        return std::find_if(moments.begin(), moments.end(), [t](const Moment& m) { return m.at >= t; })->game;
    };
    const std::vector<json> first = PlayerSoldiers(at(stood[0]));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["kind"], "Swordsman");
    EXPECT_EQ(first[0]["maxHealth"], 100);
    // A second and a half later it has gone for the nearest enemy: it attacks, and it has moved.
    const std::vector<json> later = PlayerSoldiers(at(stood[0] + 1.5));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]["ai"], "Attack");
    EXPECT_NE(later[0]["position"], first[0]["position"]);
    // The reused rag-doll stands up as a second soldier within its 10 s too.
    ASSERT_EQ(stood.size(), 2u) << "no soldier from the sixth shot";
    EXPECT_LE(stood[1] - shots[1], 10.5);
    // Each was heard landing and standing up.
    const json sounds = Snapshot("at" + std::to_string(int(to * 10)) + ".json")["audio"]["sounds"];
    EXPECT_EQ(sounds.value("unit_land", 0), 2) << sounds.dump();
    EXPECT_EQ(sounds.value("unit_stand", 0), 2) << sounds.dump();
    EXPECT_EQ(Log().find("has no rag-doll"), std::string::npos);
}

TEST_F(UnitsScenarioTest, UnitsLevelOneShootsTwoUnitsWithTheHealthUpgrade) {
    json script = Taps(3);
    for (double at = 11; at <= 24; at += 0.5)
        SnapAt(script, at, "at" + std::to_string(int(at * 10)));
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 24.1, "openUnitsCount=3 unitsLevel=1 hpLevel=2"), 0)
        << Output();
    const json config = Read(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "config.json");
    const int perLevel = config["config"]["upgrade"]["hp"]["multiplier"];
    int mostInFlight = 0;
    std::size_t mostSoldiers = 0;
    for (double at = 11; at <= 24; at += 0.5) {
        const json game = Game("at" + std::to_string(int(at * 10)));
        mostInFlight = std::max(mostInFlight, UnitsInFlight(game));
        const std::vector<json> soldiers = PlayerSoldiers(game);
        mostSoldiers = std::max(mostSoldiers, soldiers.size());
        for (const json& soldier : soldiers)
            EXPECT_EQ(soldier["maxHealth"], 100 + 2 * perLevel);
    }
    EXPECT_EQ(mostInFlight, 2);
    EXPECT_EQ(mostSoldiers, 2u) << "both units of the shot stood up as soldiers";
}

} // namespace
