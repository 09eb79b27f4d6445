// The lobby's own screens, played as a player would: the consent screen where consent is needed, the
// settings screen that brings it back, and the two tutorials.
#include "PlayedGame.h"

namespace {

class LobbyScreensScenarioTest : public Scenario::PlayedGame {
protected:
    const nlohmann::json consentApplies = {{"initDelaySeconds", 0}, {"consentDialogApplies", true}};
    const nlohmann::json noConsent = {{"initDelaySeconds", 0}};

    std::size_t ConsentTold() { return Scenario::Occurrences(Log(), "Ads: user consent set to true"); }
};

TEST_F(LobbyScreensScenarioTest, ConsentIsAskedOnceSavedAtOnceAndToldToTheServiceInEveryRun) {
    ASSERT_EQ(Run({{{"at", 1.3}, {"snapshot", Snap("asked.json")}},
                   {{"at", 1.4}, {"pointerDown", "lobby.start"}},
                   {{"at", 1.5}, {"snapshot", Snap("blocked.json")}},
                   {{"at", 1.6}, {"click", "gdrp.accept"}},
                   {{"at", 1.7}, {"snapshot", Snap("accepted.json")}}},
                  consentApplies, 1.8),
              3) // the press on "lobby.start" lands on the consent screen, which covers it
        << Output();
    EXPECT_NE(Output().find("gdrp.dim"), std::string::npos) << Output();

    ASSERT_EQ(Run({{{"at", 1.3}, {"snapshot", Snap("asked.json")}},
                   {{"at", 1.6}, {"click", "gdrp.accept"}},
                   {{"at", 1.7}, {"snapshot", Snap("accepted.json")}},
                   {{"at", 1.8}, {"quit", true}}},
                  consentApplies, 30),
              0)
        << Output();
    EXPECT_TRUE(Visible(Snapshot("asked.json"), "gdrp.accept"));
    EXPECT_FALSE(Visible(Snapshot("accepted.json"), "gdrp"));
    EXPECT_EQ(ConsentTold(), 1u);
    // Saved at the click: the save tool reads the acceptance before any other save point.
    const Scenario::Ran shown = Scenario::RunSlingshot(dir, "save show --data-dir data");
    EXPECT_NE(shown.output.find("\"isGdrpFirstShow\": true"), std::string::npos) << shown.output;

    ASSERT_EQ(Run({{{"at", 1.3}, {"snapshot", Snap("again.json")}}, {{"at", 1.4}, {"quit", true}}},
                  consentApplies, 30),
              0)
        << Output();
    EXPECT_FALSE(Visible(Snapshot("again.json"), "gdrp"));
    EXPECT_EQ(ConsentTold(), 2u); // the second run told the service from the save
}

TEST_F(LobbyScreensScenarioTest, TheSettingsScreenOpensOnceClosesAndItsPrivacyLabelReopensConsent) {
    // Opens the settings screen with `presses` clicks on "lobby.settings", reopens consent through the
    // privacy label, accepts and closes.
    const auto settingsScript = [this](int presses) {
        nlohmann::json script = nlohmann::json::array();
        for (int i = 0; i < presses; ++i)
            script.push_back({{"at", 1.2 + 0.1 * i}, {"click", "lobby.settings"}});
        for (const nlohmann::json& step : nlohmann::json{{{"at", 1.4}, {"snapshot", Snap("open.json")}},
                                                         {{"at", 1.5}, {"click", "settings.privacy"}},
                                                         {{"at", 1.6}, {"snapshot", Snap("privacy.json")}},
                                                         {{"at", 1.7}, {"click", "gdrp.accept"}},
                                                         {{"at", 1.8}, {"click", "settings.close"}},
                                                         {{"at", 1.9}, {"snapshot", Snap("closed.json")}},
                                                         {{"at", 2.0}, {"quit", true}}})
            script.push_back(step);
        return script;
    };
    ASSERT_EQ(Run(settingsScript(2), noConsent, 30), 3) // the second press lands on the open settings screen
        << Output();

    ASSERT_EQ(Run(settingsScript(1), noConsent, 30), 0) << Output();
    EXPECT_TRUE(Visible(Snapshot("open.json"), "settings.sound"));
    EXPECT_TRUE(Visible(Snapshot("privacy.json"), "gdrp.accept"));
    EXPECT_FALSE(Visible(Snapshot("closed.json"), "settings"));
    EXPECT_FALSE(Visible(Snapshot("closed.json"), "gdrp"));
    EXPECT_TRUE(Visible(Snapshot("closed.json"), "lobby.start"));
}

TEST_F(LobbyScreensScenarioTest, TheFirstLevelsHandPointsAtTheStartAndGoesOnThePress) {
    ASSERT_EQ(Run({{{"at", 1.3}, {"snapshot", Snap("lobby.json")}},
                   {{"at", 1.4}, {"pointerDown", "lobby.start"}},
                   {{"at", 1.5}, {"snapshot", Snap("play.json")}},
                   {{"at", 1.6}, {"quit", true}}},
                  noConsent, 30),
              0)
        << Output();
    EXPECT_TRUE(Visible(Snapshot("lobby.json"), "tutorial.hand"));
    EXPECT_FALSE(Visible(Snapshot("play.json"), "tutorial.hand"));
}

TEST_F(LobbyScreensScenarioTest, TheSecondLevelStartsWhereTheShippedPopupIsNotYetShown) {
    // Level index 1 with the units upgrade not bought: no popup offers it yet, so no tutorial holds
    // the clicks and the start press plays the level.
    ASSERT_EQ(Run({{{"at", 1.3}, {"snapshot", Snap("lobby.json")}},
                   {{"at", 1.4}, {"pointerDown", "lobby.start"}},
                   {{"pointer", "up"}},
                   {{"at", 1.8}, {"snapshot", Snap("play.json")}},
                   {{"at", 1.9}, {"quit", true}}},
                  noConsent, 30, "level=1 unitsLevel=0"),
              0)
        << Output();
    EXPECT_FALSE(Visible(Snapshot("lobby.json"), "tutorial.hider"));
    EXPECT_FALSE(Visible(Snapshot("lobby.json"), "upgrade"));
    EXPECT_EQ(Snapshot("play.json")["game"]["state"], "Game");
}

TEST_F(LobbyScreensScenarioTest, TheUpgradeTutorialLetsOnlyTheUnitsUpgradeThroughAndTheLevelStartsAfterIt) {
    // The popup's first level with the shipped configuration, with the units upgrade not yet bought.
    ASSERT_EQ(Run({{{"at", 1.3}, {"snapshot", Snap("tutorial.json")}},
                   {{"at", 1.4}, {"click", "upgrade.units"}},
                   {{"at", 1.5}, {"snapshot", Snap("done.json")}},
                   {{"at", 1.6}, {"pointerDown", "lobby.start"}},
                   {{"at", 1.8}, {"snapshot", Snap("play.json")}},
                   {{"at", 1.9}, {"quit", true}}},
                  noConsent, 30, "money=1000 level=2"),
              0)
        << Output();
    const nlohmann::json tutorial = Snapshot("tutorial.json");
    EXPECT_TRUE(Visible(tutorial, "tutorial.hider"));
    EXPECT_TRUE(Visible(tutorial, "tutorial.hand"));
    EXPECT_FALSE(Visible(tutorial, "lobby.tapToStart"));
    EXPECT_FALSE(Visible(Snapshot("done.json"), "tutorial.hider"));
    EXPECT_EQ(Snapshot("done.json")["game"]["upgrades"]["unitsLevel"], 1);
    EXPECT_EQ(Snapshot("play.json")["game"]["state"], "Game");

    // Anything else is covered by the darkened screen, "lobby.start" included.
    ASSERT_EQ(Run({{{"at", 1.4}, {"pointerDown", "lobby.start"}}}, noConsent, 30, "level=2 unitsLevel=0"), 3)
        << Output();
    EXPECT_NE(Output().find("tutorial.hider"), std::string::npos) << Output();
}

} // namespace
