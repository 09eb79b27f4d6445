// The shot as a player makes it: the real executable, headless and seeded, pressing on the field
// and read through its snapshots.
#include "RunGame.h"
#include "engine/json/ContentFaults.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/core/save/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Each test builds one whole script, plays it in a single run and then examines the snapshots that
// run left on disk. The reading helpers therefore work after Play, and each takes a snapshot's
// name without its extension.
class SlingshotScenarioTest : public ::testing::Test {
protected:
    /// Plays `script` on a fresh save changed by `prepare`; fails the test on a bad exit.
    template <class Prepare> void Play(json script, double maxSeconds, Prepare prepare) {
        // The save is written before the game starts, so the run loads the prepared values as an
        // ordinary existing save. The function returns void because the fatal assertions in it
        // leave by a plain return.
        Tavrine::SaveUtility utility(dir / "data");
        Client::SaveService save = Client::SaveService::Load(utility);
        prepare(save);
        ASSERT_TRUE(Engine::Testing::Loaded(save.Save(utility)));
        std::ofstream(dir / "script.json") << script.dump();
        const Scenario::Ran ran = Scenario::RunSlingshot(
            dir, "--headless --seed 7 --data-dir data --script script.json --max-seconds " +
                     std::to_string(maxSeconds));
        ASSERT_EQ(ran.status, 0) << ran.output;
    }
    void Play(json script, double maxSeconds) {
        Play(std::move(script), maxSeconds, [](Client::SaveService&) {});
    }
    /// The level started and its press released (the start press belongs to the interface).
    static json Start() {
        // The explicit array keeps the outer list a list of steps, while the inner pairs that
        // begin with a string become objects.
        return json::array(
            {{{"at", 1.5}, {"pointerDown", "lobby.start"}}, {{"at", 1.55}, {"pointer", "up"}}});
    }
    /// A quick tap on the field at `at`.
    static void Tap(json& script, double at) {
        script.push_back({{"at", at}, {"pointer", "down"}, {"pos", {640, 300}}});
        script.push_back({{"at", at + 0.05}, {"pointer", "up"}, {"pos", {640, 300}}});
    }
    static void Snap(json& script, double at, const std::string& name) {
        script.push_back({{"at", at}, {"snapshot", name + ".json"}});
    }
    // Reads and parses the file anew on each call; a snapshot that was not written gives empty
    // text, which fails to parse.
    json Shot(const std::string& name) { return json::parse(Scenario::ReadText(dir / (name + ".json"))); }
    json Sling(const std::string& name) { return Shot(name)["game"]["slingshot"]; }
    int Flying(const std::string& name, const char* kind) { return Shot(name)["game"]["projectiles"][kind]; }
    // A missing key would give null, whose conversion to int throws, so an absent count cannot
    // pass for zero.
    int Stuck(const std::string& name) { return Shot(name)["entities"]["Client::Components::ArrowRemove"]; }

    // Declared before dir because members are initialised in order and dir takes its path from
    // this one.
    Tavrine::Test::TemporaryFolder folder;
    std::filesystem::path dir = folder.Path();
};

// Three shots go once round the queue of Stone and Arrow: the cursor moves from 0 to 1 after the
// first, and the third tap fires a stone again.
TEST_F(SlingshotScenarioTest, StoneArrowStoneOnAFreshSave) {
    json script = Start();
    // This snapshot and the next lie on either side of the end of the first reload: nothing is
    // loaded at 3.4 s, a Stone is at 3.8 s.
    Snap(script, 3.4, "reloading");
    Snap(script, 3.8, "loaded");
    // The pointer is up again at 4.05 s, yet the sling is still stretched at 4.9 s and the stone
    // flies by 5.1 s. Snapshots of a shot in these tests are therefore taken 1.1 s after its tap.
    Tap(script, 4.0);
    Snap(script, 4.9, "held"); // a quick tap waits for the least stretched time
    Snap(script, 5.1, "fired");
    Tap(script, 5.5); // while reloading
    Snap(script, 6.8, "burst");
    Tap(script, 8.0);
    Snap(script, 9.1, "arrow");
    Snap(script, 11.0, "stuck");
    Tap(script, 12.0);
    Snap(script, 13.1, "third");
    Snap(script, 15.0, "thirdBurst");
    // The latest removal falls at about 10.3 + 12 = 22.3 s, so 23.0 s is past it. The third shot
    // is a stone and adds no stuck arrow to the count.
    Snap(script, 23.0, "cleared"); // stuck at about 10.3 s, cleared 9 to 12 s later
    // The limit has to lie beyond the last snapshot, or that file would not be written.
    Play(script, 23.2);

    EXPECT_EQ(Sling("reloading")["loaded"], nullptr);
    EXPECT_GT(Sling("reloading")["cooldown"].get<double>(), 0);
    EXPECT_EQ(Sling("loaded")["queue"], json::array({"Stone", "Arrow"}));
    EXPECT_EQ(Sling("loaded")["loaded"], "Stone");
    EXPECT_EQ(Sling("loaded")["cursor"], 0);
    EXPECT_EQ(Sling("held")["state"], "Stretched");
    EXPECT_EQ(Flying("held", "stone"), 0);
    EXPECT_EQ(Flying("fired", "stone"), 1);
    EXPECT_EQ(Sling("fired")["cursor"], 1);
    EXPECT_EQ(Flying("burst", "stone"), 0) << "the stone burst and its entity went within 2 s";
    EXPECT_EQ(Sling("burst")["cursor"], 1) << "the press while reloading fired nothing";
    EXPECT_EQ(Sling("burst")["loaded"], nullptr);
    EXPECT_EQ(Flying("arrow", "arrow"), 1);
    EXPECT_EQ(Flying("stuck", "arrow"), 0);
    EXPECT_EQ(Stuck("stuck"), 1);
    EXPECT_EQ(Flying("third", "stone"), 1);
    EXPECT_EQ(Flying("thirdBurst", "stone"), 0) << "the reused stone met the ground too";
    EXPECT_EQ(Stuck("cleared"), 0) << "the stuck arrow was removed on its timer";
}

// A fresh save fires one projectile per shot, as the test above shows; units level 2 makes it
// three, for stones and arrows alike.
TEST_F(SlingshotScenarioTest, UnitsLevelTwoShootsThreeOfEach) {
    json script = Start();
    Tap(script, 4.0);
    Snap(script, 5.1, "stones");
    Tap(script, 8.0);
    Snap(script, 9.1, "arrows");
    Play(script, 9.2, [](Client::SaveService& save) { save.upgradeSaves->unitsLevel = 2; });
    EXPECT_EQ(Flying("stones", "stone"), 3);
    EXPECT_EQ(Flying("arrows", "arrow"), 3);
}

// With a count of 0 the queue still holds its first item, Stone. After a shot the cursor has
// nowhere else to go and is 0 again, so the second tap fires a stone where a fresh save would fire
// an arrow.
TEST_F(SlingshotScenarioTest, ASaveThatUnlocksNothingShootsTheFirstItemAgainAndAgain) {
    json script = Start();
    Tap(script, 4.0);
    Snap(script, 5.1, "first");
    Tap(script, 8.0);
    Snap(script, 9.1, "second");
    Play(script, 9.2, [](Client::SaveService& save) { save.playerSaves->openUnitsCount = 0; });
    EXPECT_EQ(Sling("first")["queue"], json::array({"Stone"}));
    EXPECT_EQ(Flying("first", "stone"), 1);
    EXPECT_EQ(Flying("second", "stone"), 1);
    EXPECT_EQ(Sling("second")["cursor"], 0);
}

} // namespace
