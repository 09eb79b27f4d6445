// The game as a player meets it: the real executable, headless and seeded, driven by a script
// through the input path and read through its snapshots, analytics file, log and save.
#include "PlayedGame.h"
#include "engine/json/ContentFaults.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Scripts whole runs from startup through lobby, play, loss and restart, and checks the state
// shown, the events reported and the progress saved. Run must have returned 0 before snapshots,
// events, log or save are read, since the process writes them while it runs. The advertising
// settings decide when the first level loads and whether a loss brings an interstitial, so step
// times depend on them. One test works the other way round, writing a save first and looking for
// its values in the snapshot.
class LevelFlowScenarioTest : public Scenario::PlayedGame {};

TEST_F(LevelFlowScenarioTest, TheFirstLevelLoadsOneSecondAfterStartWhenTheAdvertisingIsReadyAtOnce) {
    // The two snapshots bracket the 1 s mark: at 0.97 s the startup scene must still be there, and
    // at 1.1 s the level.
    const nlohmann::json script = {{{"at", 0.97}, {"snapshot", Snap("before.json")}},
                                   {{"at", 1.1}, {"snapshot", Snap("after.json")}}};
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 1.2), 0) << Text(dir / "out.txt");
    EXPECT_EQ(Snapshot("before.json")["scene"], "Startup");
    EXPECT_EQ(Snapshot("after.json")["scene"], "Level01");
    const auto events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["name"], "level_start");
    // Levels are counted from 0 in events and saves, while the scene names start at Level01.
    EXPECT_EQ(events[0]["params"]["level_number"], 0);
}

TEST_F(LevelFlowScenarioTest, TheFirstLevelLoadsAfterSevenSecondsWhenTheAdvertisingNeverIsReady) {
    // An advertising service that never becomes ready must not hold the player for good: the level
    // is absent at 6.9 s and present at 7.1 s.
    const nlohmann::json script = {{{"at", 6.9}, {"snapshot", Snap("before.json")}},
                                   {{"at", 7.1}, {"snapshot", Snap("after.json")}}};
    ASSERT_EQ(Run(script, {{"initDelaySeconds", "never"}}, 7.3), 0) << Text(dir / "out.txt");
    EXPECT_EQ(Snapshot("before.json")["scene"], "Startup");
    EXPECT_EQ(Snapshot("after.json")["scene"], "Level01");
}

TEST_F(LevelFlowScenarioTest, StartFailAndRestartKeepTheSavedLevelAndReportTheLoss) {
    // Play begins at the press, as no release is scripted. F3 at 2.5 s brings the loss; at 3.4 s,
    // 0.9 s later, the restart button must still be hidden. The "when" step takes its snapshot
    // once the button shows, and the click at 4.5 s leads back to the lobby. Losing the focus at
    // 5.0 s makes the game save.
    const nlohmann::json script = {{{"at", 1.5}, {"pointerDown", "lobby.start"}},
                                   {{"at", 2.0}, {"snapshot", Snap("play.json")}},
                                   {{"at", 2.5}, {"key", "F3"}},
                                   {{"at", 3.4}, {"snapshot", Snap("early.json")}},
                                   {{"when", {{"visible", "fail.restart"}}}, {"snapshot", Snap("fail.json")}},
                                   {{"at", 4.5}, {"click", "fail.restart"}},
                                   {{"at", 5.0}, {"focus", false}},
                                   {{"at", 5.1}, {"snapshot", Snap("again.json")}}};
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 5.2), 0) << Text(dir / "out.txt");
    EXPECT_TRUE(Visible(Snapshot("play.json"), "game.doorBar"));
    EXPECT_EQ(Snapshot("play.json")["game"]["state"], "Game");
    EXPECT_EQ(Snapshot("fail.json")["game"]["state"], "Fail");
    EXPECT_EQ(Snapshot("again.json")["game"]["state"], "Lobby");
    EXPECT_FALSE(Visible(Snapshot("play.json"), "lobby.start"));
    EXPECT_FALSE(Visible(Snapshot("early.json"), "fail.restart")); // less than a second after the loss
    const auto fail = Snapshot("fail.json");
    // The loss at 2.5 s plus one second gives 3.5 s; the upper limit allows a few frames for the
    // button to appear.
    EXPECT_GT(fail["time"].get<double>(), 3.5);
    EXPECT_LT(fail["time"].get<double>(), 3.6);
    const auto again = Snapshot("again.json");
    EXPECT_EQ(again["scene"], "Level01");
    EXPECT_TRUE(Visible(again, "lobby.start"));

    // The names are compared as one ordered list, so an extra event fails the test as well as a
    // missing one.
    std::vector<std::string> names;
    for (const auto& e : Events())
        names.push_back(e["name"]);
    // The loss comes inside the interstitial cooldown: no advertisement was asked for.
    EXPECT_EQ(names, (std::vector<std::string>{"level_start", "level_finish", "level_start"}));
    EXPECT_EQ(Events()[1]["params"]["result"], "lose");
    EXPECT_EQ(Events()[1]["params"]["level_number"], 0);

    EXPECT_NE(Log().find("GameStartup.OnApplicationFocus:SaveService.Save"), std::string::npos);
    // Reads the save from disk with the game's own loader; a lost level must leave the saved index
    // at 0.
    Tavrine::SaveUtility reader(dir / "data");
    EXPECT_EQ(Client::SaveService::Load(reader).levelSaves->level, 0);
}

TEST_F(LevelFlowScenarioTest, TheSnapshotShowsTheLevelAndTheSavedProgressUnderGame) {
    {
        // The block ends the life of the writer and the save before the game opens the same
        // folder.
        Tavrine::SaveUtility writer(dir / "data");
        Client::SaveService save = Client::SaveService::Load(writer);
        save.moneyService->SetAmount(250);
        save.levelSaves->level = 2;
        *save.upgradeSaves = {1, 2, 3};
        save.playerSaves->openUnitsCount = 4;
        save.playerSaves->experience = 37;
        // A save that was not written would let the game start from a fresh one and fail below for
        // a misleading reason.
        ASSERT_TRUE(Engine::Testing::Loaded(save.Save(writer)));
    }
    // At 0.5 s the startup scene still runs; at 1.5 s the level has loaded and the lobby is up.
    const nlohmann::json script = {{{"at", 0.5}, {"snapshot", Snap("startup.json")}},
                                   {{"at", 1.5}, {"snapshot", Snap("lobby.json")}}};
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 1.6), 0) << Text(dir / "out.txt");
    EXPECT_FALSE(Snapshot("startup.json").contains("game")) << "no level runs yet";
    // The whole object is compared, so a field added under "game" must be added here too. Each
    // saved value differs from a fresh save's, and the three upgrade levels differ from each
    // other, so swapped fields would show. Saved level 2 goes with scene Level03.
    const nlohmann::json expected = {
        {"state", "Lobby"},
        {"subState", 1},
        {"level", 2},
        {"scene", "Level03"},
        {"money", 250},
        {"upgrades", {{"unitsLevel", 1}, {"hpLevel", 2}, {"damageLevel", 3}}},
        {"openUnitsCount", 4},
        {"experience", 37},
        {"projectiles", {{"stone", 0}, {"arrow", 0}, {"unit", 0}}}}; // no slingshot in the lobby
    EXPECT_EQ(Snapshot("lobby.json")["game"], expected);
}

TEST_F(LevelFlowScenarioTest, ALossOutsideTheCooldownShowsAnInterstitialBeforeTheRestart) {
    const nlohmann::json script = {
        // Started late, so that the door falls after the first minute, outside the cooldown.
        {{"at", 40.0}, {"pointerDown", "lobby.start"}},
        {{"when", {{"visible", "fail.restart"}}}, {"snapshot", Snap("fail.json")}}};
    // A fill rate of 1 means the interstitial is there whenever it is asked for, leaving the
    // cooldown as what decides.
    const nlohmann::json ads = {{"initDelaySeconds", 0},
                                {"interstitial", {{"fillRate", 1}, {"durationSeconds", 5}}}};
    // Play starts at 40 s and the level is left alone until the door falls, so the run needs its
    // 110 s for the loss and the 5 s interstitial.
    ASSERT_EQ(Run(script, ads, 110), 0) << Text(dir / "out.txt");
    std::vector<std::string> results;
    // Events without a "result", such as level_start, are passed over; the rest keep their order,
    // which shows the advertisement following the loss.
    for (const auto& e : Events())
        if (e["params"].contains("result"))
            results.push_back(e["name"].get<std::string>() + " " + e["params"]["result"].get<std::string>());
    EXPECT_EQ(results, (std::vector<std::string>{"level_finish lose", "video_ads_available success",
                                                 "video_ads_watch start", "video_ads_watch watched"}));
    // The fail screen shows when the interstitial was asked for, and the restart waits for its close.
    EXPECT_GT(Snapshot("fail.json")["time"].get<double>(), 66.0);
}

} // namespace
