// The heads-up widgets of a level in play, seen in the snapshots of a headless seeded run.
#include "PlayedGame.h"
#include "engine/platform/DebugUi.h"

namespace {

// Drives the lobby and a level with timed scripts in headless runs, and reads the widgets'
// visibility, sprites, materials and fill from the snapshots taken on the way. The fixture's
// helpers look a widget up by name in one snapshot, so a test compares moments by taking a
// snapshot at each. The times in a script matter: a snapshot has to fall before, during or after
// the change it is meant to show.
class HudScenarioTest : public Scenario::PlayedGame {
protected:
    // Advertising settings that start without delay and do not ask for the consent dialog; the
    // privacy test passes its own settings to get that dialog.
    const nlohmann::json noConsent = {{"initDelaySeconds", 0}};
};

TEST_F(HudScenarioTest, TheQueuePopupShowsTheReloadAndTheNextItemGreyUntilCharged) {
    // Play starts with the slingshot's first reload of 2 s.
    ASSERT_EQ(Run({{{"at", 1.3}, {"snapshot", Snap("lobby.json")}},
                   {{"at", 1.4}, {"pointerDown", "lobby.start"}},
                   {{"at", 1.45}, {"pointer", "up"}},
                   {{"at", 2.4}, {"snapshot", Snap("reloading.json")}},
                   {{"at", 4.5}, {"snapshot", Snap("charged.json")}},
                   {{"at", 4.6}, {"quit", true}}},
                  noConsent, 30),
              0)
        << Output();
    EXPECT_FALSE(Visible(Snapshot("lobby.json"), "game.queue"));

    const nlohmann::json reloading = Snapshot("reloading.json");
    ASSERT_TRUE(Visible(reloading, "game.queue")) << reloading.dump();
    EXPECT_EQ(Material(reloading, "queue.slot0"), "grayscale");
    EXPECT_EQ(Material(reloading, "queue.slot1"), nullptr);
    // The start is pressed at 1.4 s and this snapshot is taken at 2.4 s, about 1 s into the 2 s
    // reload. The fill is therefore near 0.5, and the wide limits allow for a start some frames
    // later.
    for (const char* bar : {"queue.barFill", "game.queue.ring"}) {
        EXPECT_GT(Fill(reloading, bar), 0.2) << bar;
        EXPECT_LT(Fill(reloading, bar), 0.8) << bar;
    }
    // A fresh save shoots the stone and the arrow: the three slots go round that queue.
    EXPECT_EQ(Widget(reloading, "queue.slot0")->at("sprite"), Widget(reloading, "queue.slot2")->at("sprite"));
    // Two items over three slots repeat as stone, arrow, stone, so the outer slots match and the
    // middle one differs.
    EXPECT_NE(Widget(reloading, "queue.slot0")->at("sprite"), Widget(reloading, "queue.slot1")->at("sprite"));

    const nlohmann::json charged = Snapshot("charged.json");
    // A widget without a material gives a JSON null, which compares equal to nullptr.
    EXPECT_EQ(Material(charged, "queue.slot0"), nullptr);
    EXPECT_DOUBLE_EQ(Fill(charged, "queue.barFill"), 1);
    EXPECT_DOUBLE_EQ(Fill(charged, "game.queue.ring"), 1);
}

TEST_F(HudScenarioTest, TheUpgradeButtonsTurnGreyWhenTheBalanceNoLongerCoversTheirPrice) {
    // Exactly the units upgrade's first price: buying it leaves nothing for the next one.
    ASSERT_EQ(Run({{{"at", 1.3}, {"snapshot", Snap("before.json")}},
                   {{"at", 1.4}, {"click", "upgrade.units"}},
                   {{"at", 1.5}, {"snapshot", Snap("after.json")}},
                   {{"at", 1.6}, {"quit", true}}},
                  noConsent, 30, "money=40 level=2"),
              0)
        << Output();
    const nlohmann::json before = Snapshot("before.json");
    const nlohmann::json after = Snapshot("after.json");
    EXPECT_EQ(TextOf(after, "lobby.coins"), "0");
    // The damage button was not pressed, yet it must turn grey too: both prices are paid from the
    // one balance, which went from 40 to 0.
    for (const char* button : {"upgrade.units", "upgrade.damage"}) {
        EXPECT_EQ(Material(before, button), nullptr) << button;
        EXPECT_EQ(Material(after, button), "grayscale") << button;
    }
}

TEST_F(HudScenarioTest, TheDoorBarIsEmptyInTheFrameTheDoorFalls) {
    // A level left alone; a snapshot every frame of 0.1 s until the door has fallen.
    nlohmann::json script = {{{"when", {{"visible", "lobby.start"}}}, {"snapshot", Snap("lobby.json")}},
                             {{"after", 0.2}, {"pointerDown", "lobby.start"}},
                             {{"pointer", "up"}}};
    const int frames = 800;
    // The snapshots run from 3.0 s to 82.9 s, and the run below ends at 83 s, after the last of
    // them.
    for (int i = 0; i < frames; ++i)
        script.push_back({{"at", 3.0 + 0.1 * i}, {"snapshot", Snap("frame" + std::to_string(i) + ".json")}});
    // The frame time equals the spacing of the snapshots, so neighbouring files show neighbouring
    // frames. With shorter frames the door could fall between two snapshots and the exact frame
    // would be missed.
    ASSERT_EQ(Run(script, noConsent, 3.0 + 0.1 * frames, "", "--fixed-dt 0.1"), 0) << Output();
    int fall = -1;
    for (int i = 0; i < frames && fall < 0; ++i)
        if (!Snapshot("frame" + std::to_string(i) + ".json")["game"].contains("door"))
            fall = i;
    // Zero is refused as well as -1: a door missing from the first snapshot was never seen
    // standing, and the frame before the fall is read next.
    ASSERT_GT(fall, 0) << "the door did not fall within the run";
    const nlohmann::json before = Snapshot("frame" + std::to_string(fall - 1) + ".json");
    const nlohmann::json fallen = Snapshot("frame" + std::to_string(fall) + ".json");
    EXPECT_GT(Fill(before, "game.doorBarFill"), 0) << before["game"].dump();
    EXPECT_DOUBLE_EQ(Fill(fallen, "game.doorBarFill"), 0) << fallen["game"].dump();
}

TEST_F(HudScenarioTest, TheLobbysDebugButtonShowsOnlyInARunWithDebugTools) {
    if (!Engine::DebugUi::Built())
        GTEST_SKIP() << "this build has no debug window";
    for (const bool debugUi : {false, true}) {
        SCOPED_TRACE(debugUi ? "--debug-ui" : "without --debug-ui");
        // The first round starts a level, so its saved data is removed to let the second round
        // open on a fresh lobby too.
        std::filesystem::remove_all(dir / "data");
        nlohmann::json script = {{{"at", 1.3}, {"snapshot", Snap("lobby.json")}}};
        if (debugUi) // headless the window is not drawn; the lobby goes on under it
            script.push_back({{"at", 1.4}, {"click", "debug_window_open"}});
        script.push_back({{"at", 1.6}, {"pointerDown", "lobby.start"}});
        script.push_back({{"pointer", "up"}});
        script.push_back({{"at", 1.9}, {"snapshot", Snap("play.json")}});
        ASSERT_EQ(Run(script, noConsent, 2.0, "", debugUi ? "--debug-ui" : ""), 0) << Output();
        // Comparing with the flag itself covers both rounds: the button must be hidden without the
        // option and visible with it.
        EXPECT_EQ(Visible(Snapshot("lobby.json"), "debug_window_open"), debugUi);
        EXPECT_EQ(Snapshot("play.json")["game"]["state"], "Game");
    }
}

TEST_F(HudScenarioTest, TheConsentScreensPrivacyLinkOpensThePolicyShippedWithTheGame) {
    ASSERT_EQ(Run({{{"at", 1.3}, {"click", "gdrp.privacy"}}, {{"at", 1.4}, {"quit", true}}},
                  {{"initDelaySeconds", 0}, {"consentDialogApplies", true}}, 30),
              0)
        << Output();
    // The log gives the page's full path, so the content folder is made absolute and its "." and
    // ".." parts are resolved before the texts are compared.
    const std::filesystem::path page =
        std::filesystem::absolute(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "legal" / "privacy.html");
    EXPECT_NE(Log().find("Url: headless, not opening " + page.lexically_normal().string()), std::string::npos)
        << Log();
}

} // namespace
