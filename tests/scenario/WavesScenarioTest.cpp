// The enemy waves played through the real executable, headless and seeded: released on their timers,
// the next at once when the field is clear, a level whose last wave releases nobody still ends, and
// wave sizes that follow the units upgrade and the passes through the level list.
#include "PlayedGame.h"

#include <functional>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class WavesScenarioTest : public Scenario::PlayedGame {
protected:
    /// The shipped content copied into the run's folder, for a test to change.
    fs::path OwnContent() {
        const fs::path content = dir / "content";
        fs::copy(SLINGSHOT_CONTENT_DIR, content, fs::copy_options::recursive);
        return content;
    }
    /// Rewrites a JSON file of the content copy.
    static void Change(const fs::path& file, const std::function<void(json&)>& change) {
        json j = Read(file);
        change(j);
        Write(file, j.dump(1));
    }
    /// The first level's only wave point's list.
    static json& Waves(json& scene) {
        for (json& o : scene["objects"])
            if (o["name"] == "WavePoints")
                return o["children"][0]["behaviours"][0]["list"];
        throw std::runtime_error("Level01 has no wave point");
    }
    /// The level started at 1.3 s, then a snapshot every `step` seconds up to `until`.
    json LeftAlone(double step, double until) {
        json script = json::array({{{"at", 1.3}, {"pointerDown", "lobby.start"}}});
        for (int i = 1; i * step <= until + 1e-9; ++i)
            script.push_back({{"at", i * step}, {"snapshot", Snap(Name(i))}});
        return script;
    }
    static std::string Name(int i) { return "s" + std::to_string(i) + ".json"; }
    /// The analytics time of the first event `name`, or -1.
    double EventTime(const std::string& name) {
        for (const json& e : Events())
            if (e["name"] == name)
                return e["time"];
        return -1;
    }
    /// The first snapshot time at which `released` enemies have come out; -1 if none.
    double FirstReleased(double step, int count, int snapshots) {
        for (int i = 1; i <= snapshots; ++i) {
            const json game = Snapshot(Name(i))["game"];
            if (game.contains("waves") && game["waves"]["released"].get<int>() >= count)
                return i * step;
        }
        return -1;
    }
};

TEST_F(WavesScenarioTest, WavesComeOnTheirTimersAfterPlayBegins) {
    json scene = Read(fs::path(SLINGSHOT_CONTENT_DIR) / "scenes" / "Level01.json");
    const json waves = Waves(scene);
    ASSERT_EQ(waves.size(), 2u);
    const double step = 0.1;
    const double firstDue = waves[0]["delay"].get<double>();
    const double secondDue = firstDue + waves[1]["delay"].get<double>();
    ASSERT_EQ(Run(LeftAlone(step, secondDue + 3), {{"initDelaySeconds", 0}}, secondDue + 3.1), 0) << Output();
    const int first = waves[0]["count"], second = waves[1]["count"];
    const int snapshots = int((secondDue + 3) / step);
    // The wave point counts from the first snapshot that shows it; a wave comes once its delay has
    // passed (strictly), seen by the next snapshot.
    double placed = -1;
    for (int i = 1; i <= snapshots && placed < 0; ++i)
        if (const json game = Snapshot(Name(i))["game"];
            game.contains("waves") && game["waves"]["points"] == 1)
            placed = i * step;
    ASSERT_GT(placed, 0);
    EXPECT_GT(EventTime("level_start"), 0);
    EXPECT_NEAR(FirstReleased(step, first, snapshots) - placed, firstDue, step * 1.5);
    EXPECT_NEAR(FirstReleased(step, first + second, snapshots) - placed, secondDue, step * 1.5);
    const json last = Snapshot(Name(snapshots))["game"];
    EXPECT_EQ(last["waves"]["released"], first + second);
    EXPECT_EQ(last["waves"]["points"], 0) << "the wave point goes with its last wave";
}

TEST_F(WavesScenarioTest, TheNextWaveComesAtOnceWhenTheFieldIsClear) {
    // One soldier that any hit kills, then a wave due a minute later: the bot's first kill clears
    // the field.
    const fs::path content = OwnContent();
    Change(content / "templates" / "characters" / "EnemySwordsman.json",
           [](json& t) { t["behaviours"][0]["health"] = 1; });
    Change(content / "scenes" / "Level01.json", [](json& scene) {
        Waves(scene) = json::array({{{"delay", 2}, {"prefab", "EnemySwordsman"}, {"count", 1}},
                                    {{"delay", 60}, {"prefab", "EnemySwordsman"}, {"count", 2}}});
    });
    const double step = 0.25;
    const int snapshots = 120;
    json script = json::array();
    for (int i = 1; i <= snapshots; ++i)
        script.push_back({{"at", i * step}, {"snapshot", Snap(Name(i))}});
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, snapshots * step + 0.1, "",
                  "--autoplay --content-dir content"),
              0)
        << Output();
    int cleared = -1; ///< The first snapshot in which the first wave's soldier was dead.
    int next = -1;    ///< The first in which the second wave was out.
    for (int i = 1; i <= snapshots; ++i) {
        const json game = Snapshot(Name(i))["game"];
        if (!game.contains("waves"))
            continue;
        const int released = game["waves"]["released"];
        if (cleared < 0 && released >= 1 && game["characters"].empty())
            cleared = i;
        if (next < 0 && released >= 3)
            next = i;
    }
    ASSERT_GT(next, 0) << "the second wave came within " << snapshots * step << " s, not after its minute";
    EXPECT_TRUE(cleared < 0 || cleared >= next - 1)
        << "it came at once: no snapshot saw the field clear before";
    const json before = Snapshot(Name(next - 1))["game"];
    EXPECT_EQ(before["waves"]["released"], 1) << "the first wave's soldier lived until then";
}

TEST_F(WavesScenarioTest, ALevelWhoseLastWaveReleasesNobodyStillEnds) {
    const fs::path content = OwnContent();
    Change(content / "scenes" / "Level01.json", [](json& scene) {
        Waves(scene) = json::array({{{"delay", 1}, {"prefab", "EnemySwordsman"}, {"count", 0}},
                                    {{"delay", 1}, {"prefab", "EnemySwordsman"}, {"count", 0}}});
    });
    json script = json::array(
        {{{"at", 1.3}, {"pointerDown", "lobby.start"}}, {{"at", 8}, {"snapshot", Snap("end.json")}}});
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 8.1, "", "--content-dir content"), 0) << Output();
    bool won = false;
    for (const json& e : Events())
        won = won || (e["name"] == "level_finish" && e["params"]["result"] == "win");
    EXPECT_TRUE(won) << "no wave point and no enemy left: the level is won";
    const json end = Snapshot("end.json")["game"];
    EXPECT_EQ(end["waves"]["points"], 0) << end.dump();
    EXPECT_EQ(end["waves"]["released"], 0) << end.dump();
}

TEST_F(WavesScenarioTest, WaveSizesFollowTheUnitsUpgradeAndThePassesThroughTheLevels) {
    const json config = Read(fs::path(SLINGSHOT_CONTENT_DIR) / "config.json")["config"];
    const json rule = config["wavePointSharedConfig"]["getWaveUnitsCountConfig"];
    ASSERT_EQ(rule["method"], "A_StartCount_PlayerUnitsLevel");
    const int applyAbove = rule["needPlayerUnitsLevelForApply"];
    const int minuend = rule["methodAConfig"]["unitsLevelMinuend"];
    const int levels = int(config["level"]["levels"].size());
    json scene = Read(fs::path(SLINGSHOT_CONTENT_DIR) / "scenes" / "Level01.json");
    const json waves = Waves(scene);
    struct Case {
        int unitsLevel;
        int passes; ///< Completed passes through the level list.
    };
    int run = 0;
    for (const Case& c : {Case{0, 0}, Case{3, 0}, Case{0, 1}, Case{3, 2}}) {
        SCOPED_TRACE("unitsLevel " + std::to_string(c.unitsLevel) + ", passes " + std::to_string(c.passes));
        dir = folder.Path() / ("run" + std::to_string(++run));
        fs::create_directories(dir);
        // Waves due within 21.5 s of the start (the snapshot comes some 21.7 s into play; no wave of
        // level 1 is due between the two): the list, then its first items again, one per pass.
        double due = 0;
        int released = 0, count = 0, dueWaves = 0;
        const int total = int(waves.size()) + c.passes;
        for (int w = 0; w < total; ++w) {
            const json& wave = waves[std::size_t(w) % waves.size()];
            due += wave["delay"].get<double>();
            int n = wave["count"];
            if (c.unitsLevel > applyAbove)
                n += std::max(c.unitsLevel - minuend, 0);
            if (due < 21.5) {
                released += n;
                ++dueWaves;
            }
            count = n;
        }
        json script = json::array(
            {{{"at", 1.3}, {"pointerDown", "lobby.start"}}, {{"at", 23.0}, {"snapshot", Snap("s.json")}}});
        const std::string save =
            "unitsLevel=" + std::to_string(c.unitsLevel) + " level=" + std::to_string(c.passes * levels);
        ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 23.1, save), 0) << Output();
        const json game = Snapshot("s.json")["game"];
        ASSERT_EQ(game["scene"], "Level01") << game.dump();
        EXPECT_EQ(game["waves"]["released"], released) << count << " a wave";
        EXPECT_EQ(game["waves"]["points"], dueWaves == total ? 0 : 1);
    }
}

} // namespace
