// The lobby's economy as a player meets it: upgrades bought for coins or for a rewarded video, the
// maximum level's face, and the level-group popup's cells.
#include "PlayedGame.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks what the lobby sells and shows: upgrades for coins or for a video, the greying of their
// buttons, the cells of the level group and the special unit. Each test describes the starting
// save in a short text such as "money=0 level=3", passes it to Run with a script, and reads
// snapshots afterwards. Widgets that share a name across slots are found by the end of their path.
// Checks on the saved file go through Saved, which needs a script that loses the focus so that the
// game saves. Tests that run the game repeatedly remove the data folder between cases.
constexpr std::array<const char*, 3> kUpgrades{"units", "hp", "damage"};

class LobbyEconomyScenarioTest : public Scenario::PlayedGame {
protected:
    /// The visible widget whose path ends with `pathEnd`, or null.
    static const nlohmann::json* At(const nlohmann::json& snapshot, const std::string& pathEnd) {
        // The first match wins, so pathEnd must be long enough to name one slot: "slot.level"
        // alone would fit several. The returned pointer leads into the snapshot and is valid only
        // while that lives unchanged.
        for (const auto& w : snapshot["widgets"]) {
            const std::string path = w["path"];
            // The length is checked first because the subtraction is unsigned: a path shorter than
            // pathEnd would wrap round to a huge offset, and compare would throw.
            if (path.size() >= pathEnd.size() &&
                path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
                return &w;
        }
        return nullptr;
    }
    // Builds the path end from the slot and the part, for example "upgrade.hpSlot/slot.level". A
    // part not found gives an empty string, so a comparison fails with a readable message instead
    // of following a null pointer.
    static std::string SlotText(const nlohmann::json& snapshot, const std::string& upgrade,
                                const std::string& part) {
        const nlohmann::json* w = At(snapshot, "upgrade." + upgrade + "Slot/" + part);
        return w ? (*w)["text"].get<std::string>() : std::string();
    }
    // The path leads through slot.money, so the result is empty when the snapshot has no money
    // face for that slot.
    static std::string Price(const nlohmann::json& snapshot, const std::string& upgrade) {
        return SlotText(snapshot, upgrade, "upgrade." + upgrade + "/slot.money/slot.price");
    }
    // The presence of slot.rv in the button is the whole test; it says nothing about whether a
    // video is ready.
    static bool OffersVideo(const nlohmann::json& snapshot, const std::string& upgrade) {
        return At(snapshot, "upgrade." + upgrade + "Slot/upgrade." + upgrade + "/slot.rv") != nullptr;
    }
    // Reads the file on disk, so it must be called after Run has returned, and it shows the state
    // at the last save, not the last frame.
    Client::SaveService Saved() {
        Tavrine::SaveUtility reader(dir / "data");
        return Client::SaveService::Load(reader);
    }
    /// Clicks every upgrade button in turn from `at`.
    static void ClickAll(nlohmann::json& script, double at) {
        for (std::size_t i = 0; i < kUpgrades.size(); ++i)
            script.push_back(
                {{"at", at + 0.1 * double(i)}, {"click", std::string("upgrade.") + kUpgrades[i]}});
    }
};

TEST_F(LobbyEconomyScenarioTest, BuyingEachUpgradeTakesItsPriceRaisesItsLevelAndIsSavedAtTheNextSavePoint) {
    nlohmann::json script = {{{"at", 1.3}, {"snapshot", Snap("before.json")}}};
    // Clicks at 1.5, 1.6 and 1.7 s, all before the snapshot at 2.0 s.
    for (std::size_t i = 0; i < kUpgrades.size(); ++i)
        script.push_back({{"at", 1.5 + 0.1 * double(i)}, {"click", std::string("upgrade.") + kUpgrades[i]}});
    script.push_back({{"at", 2.0}, {"snapshot", Snap("after.json")}});
    // Losing the focus is the save point that writes the purchases; it has to come before the quit
    // for Saved to be checked against it.
    script.push_back({{"at", 2.1}, {"focus", false}});
    script.push_back({{"at", 2.2}, {"quit", true}});
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 3, "money=1000 level=3"), 0) << Output();

    const nlohmann::json before = Snapshot("before.json");
    const nlohmann::json after = Snapshot("after.json");
    // Both lists follow the order of kUpgrades. The first prices add up to 40 + 30 + 30 = 100,
    // which takes the balance from 1000 to 900.
    const std::array<const char*, 3> prices{"40", "30", "30"}, nextPrices{"80", "60", "60"};
    for (std::size_t i = 0; i < kUpgrades.size(); ++i) {
        SCOPED_TRACE(kUpgrades[i]);
        // The label counts from 1 and the save from 0, so "LVL 2" after the purchase goes with a
        // saved level of 1 below.
        EXPECT_EQ(SlotText(before, kUpgrades[i], "slot.level"), "LVL 1");
        EXPECT_EQ(Price(before, kUpgrades[i]), prices[i]);
        EXPECT_EQ(SlotText(after, kUpgrades[i], "slot.level"), "LVL 2");
        EXPECT_EQ(Price(after, kUpgrades[i]), nextPrices[i]);
        EXPECT_FALSE(OffersVideo(after, kUpgrades[i])); // every price is covered
    }
    EXPECT_EQ(TextOf(before, "lobby.coins"), "1000");
    EXPECT_EQ(TextOf(after, "lobby.coins"), "900");
    const Client::SaveService saved = Saved();
    EXPECT_EQ(saved.moneyService->Amount(), 900);
    EXPECT_EQ(saved.upgradeSaves->unitsLevel, 1);
    EXPECT_EQ(saved.upgradeSaves->hpLevel, 1);
    EXPECT_EQ(saved.upgradeSaves->damageLevel, 1);
}

TEST_F(LobbyEconomyScenarioTest, AnUnaffordableUpgradeRisesForAVideoOnlyWhenTheRewardComesBeforeItCloses) {
    struct Case {
        const char* reward;
        bool raised;
    };
    // The video lasts 1 s and the reward setting is the only difference between the cases, so the
    // outcome depends on whether the reward comes before or after the close.
    for (const Case& c : {Case{"before_hidden", true}, Case{"after_hidden", false}}) {
        SCOPED_TRACE(c.reward);
        const nlohmann::json ads = {
            {"initDelaySeconds", 0},
            {"rewarded",
             {{"fillRate", 1}, {"durationSeconds", 1}, {"reward", c.reward}, {"rewardDelaySeconds", 0.5}}}};
        // A first run finds the offered slot (the same seed offers the same one again).
        std::filesystem::remove_all(dir / "data");
        ASSERT_EQ(Run({{{"at", 1.3}, {"snapshot", Snap("offer.json")}}}, ads, 1.4, "money=0 level=3"), 0)
            << Output();
        const nlohmann::json offer = Snapshot("offer.json");
        int offered = -1, offers = 0;
        // Counts the offers as well as noting the last one. The assertion that there is exactly
        // one also ensures that offered is no longer -1 when it is used as an index.
        for (std::size_t i = 0; i < kUpgrades.size(); ++i)
            if (OffersVideo(offer, kUpgrades[i])) {
                offered = int(i);
                ++offers;
            }
        ASSERT_EQ(offers, 1);
        // The others first: their prices are not covered and nothing happens; then the offer.
        nlohmann::json script = nlohmann::json::array();
        double at = 3.0;
        // at is raised as each step is built: the two other buttons are clicked at 3.1 and 3.2 s,
        // and the offered one at 3.3 s. With the video over about 1 s later, the snapshot at 8.0 s
        // also leaves time for a late reward.
        for (std::size_t i = 0; i < kUpgrades.size(); ++i)
            if (int(i) != offered)
                script.push_back({{"at", at += 0.1}, {"click", std::string("upgrade.") + kUpgrades[i]}});
        script.push_back(
            {{"at", at + 0.1}, {"click", std::string("upgrade.") + kUpgrades[std::size_t(offered)]}});
        script.push_back({{"at", 8.0}, {"snapshot", Snap("after.json")}});
        // A step without a time follows the one before it; the lost focus makes the game save for
        // the check through Saved.
        script.push_back({{"focus", false}});
        // The second run must start from the same save as the first, or the offer found there
        // might not come up again.
        std::filesystem::remove_all(dir / "data");
        ASSERT_EQ(Run(script, ads, 9, "money=0 level=3"), 0) << Output();

        const nlohmann::json after = Snapshot("after.json");
        const Client::SaveService saved = Saved();
        // Placed in the order of kUpgrades, so that one index serves levels, names and the offered
        // slot.
        const std::array<int, 3> levels{saved.upgradeSaves->unitsLevel, saved.upgradeSaves->hpLevel,
                                        saved.upgradeSaves->damageLevel};
        for (std::size_t i = 0; i < kUpgrades.size(); ++i) {
            const bool rises = c.raised && int(i) == offered;
            EXPECT_EQ(levels[i], rises ? 1 : 0) << kUpgrades[i];
            EXPECT_EQ(SlotText(after, kUpgrades[i], "slot.level"), rises ? "LVL 2" : "LVL 1") << kUpgrades[i];
            // A granted video ends the offers of this showing; one without a reward keeps its slot.
            EXPECT_EQ(OffersVideo(after, kUpgrades[i]), !c.raised && int(i) == offered) << kUpgrades[i];
        }
        // A video costs no coins and the clicks on buttons out of reach take none, so the balance
        // stays at zero in both cases.
        EXPECT_EQ(saved.moneyService->Amount(), 0);
    }
}

TEST_F(LobbyEconomyScenarioTest, TheButtonsGreyStateFollowsTheBalanceAndTheVideosReadiness) {
    for (const bool videoFills : {false, true}) {
        SCOPED_TRACE(videoFills ? "a video is had" : "no video is had");
        std::filesystem::remove_all(dir / "data");
        // The video's load ends at 2.5 s: after the first look, before the second.
        const nlohmann::json ads = {
            {"initDelaySeconds", 0},
            {"rewarded", {{"fillRate", videoFills ? 1 : 0}, {"latencySeconds", {2.5, 2.5}}}}};
        // The three looks separate the two conditions: no coins and no video loaded at 1.3 s,
        // still no coins after the load has ended at 4.0 s, and 100 coins at 4.3 s.
        ASSERT_EQ(Run({{{"at", 1.3}, {"snapshot", Snap("early.json")}},
                       {{"at", 4.0}, {"snapshot", Snap("later.json")}},
                       {{"at", 4.1}, {"key", "9"}}, // 100 coins: every first price is covered
                       {{"at", 4.3}, {"snapshot", Snap("richer.json")}},
                       {{"at", 4.4}, {"quit", true}}},
                      ads, 30, "money=0 level=3"),
                  0)
            << Output();
        const nlohmann::json early = Snapshot("early.json"), later = Snapshot("later.json"),
                             richer = Snapshot("richer.json");
        EXPECT_EQ(TextOf(richer, "lobby.coins"), "100");
        int offers = 0;
        for (const char* upgrade : kUpgrades) {
            SCOPED_TRACE(upgrade);
            const std::string button = std::string("upgrade.") + upgrade;
            EXPECT_EQ(Material(early, button), "grayscale"); // no coins, and no video yet
            // Which slot holds the offer is read from the first snapshot and holds for all three
            // looks.
            if (OffersVideo(early, upgrade)) {
                ++offers; // normal once a video is ready, whatever the balance
                // A null JSON value stands for the normal material. With no video to be had the
                // offered button stays grey even at 100 coins, since coins do not pay for that
                // slot.
                const nlohmann::json look = videoFills ? nlohmann::json() : nlohmann::json("grayscale");
                EXPECT_EQ(Material(later, button), look);
                EXPECT_EQ(Material(richer, button), look);
            } else { // normal once the balance covers the price
                EXPECT_EQ(Material(later, button), "grayscale");
                EXPECT_EQ(Material(richer, button), nullptr);
            }
        }
        EXPECT_EQ(offers, 1);
    }
}

TEST_F(LobbyEconomyScenarioTest, TheUnitsUpgradeAtItsMaximumShowsItsMaximumFaceAndNoButton) {
    const nlohmann::json script = {{{"at", 1.3}, {"snapshot", Snap("lobby.json")}}};
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 1.4, "money=0 level=3 unitsLevel=5"), 0) << Output();
    const nlohmann::json lobby = Snapshot("lobby.json");
    // unitsLevel=5 is the sixth level when counted from 1, hence "LVL 6"; its slot shows slot.max
    // in place of a button.
    EXPECT_NE(At(lobby, "upgrade.unitsSlot/slot.max"), nullptr);
    EXPECT_FALSE(Visible(lobby, "upgrade.units"));
    EXPECT_EQ(SlotText(lobby, "units", "slot.level"), "LVL 6");
    EXPECT_FALSE(OffersVideo(lobby, "units")); // out of coins, but the maximum is never offered
    // With units ruled out, the offer must have gone to one of the other two.
    EXPECT_TRUE(OffersVideo(lobby, "hp") || OffersVideo(lobby, "damage"));
}

TEST_F(LobbyEconomyScenarioTest, TheGroupPopupShowsPassedCurrentAndNextCellsWithTheBossAndMarkIcons) {
    // The expected colours come from the shipped configuration, so changing them there does not
    // break this test.
    const nlohmann::json config = Read(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "config.json");
    const nlohmann::json& groups = config["config"]["levelGroupConfig"];
    struct Case {
        int level;
        int current;      ///< The current cell.
        const char* icon; ///< The group icon shown, then the next group's.
        const char* next;
    };
    // A group has nine levels, so the current cell is the level's remainder by 9: level 5 is cell
    // 5, level 9 is cell 0 of the second group, and level 27 is cell 0 again after three groups,
    // where the first group's icon returns in its "_next" form.
    for (const Case& c :
         {Case{0, 0, "group_meadow_icon", "group_forest_icon"},
          Case{4, 4, "group_meadow_icon", "group_forest_icon"}, // the boss level: still the boss
          Case{5, 5, "group_meadow_icon", "group_forest_icon"},
          Case{9, 0, "group_forest_icon", "group_fortress_icon"},
          Case{27, 0, "group_meadow_icon_next", "group_forest_icon_next"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        std::filesystem::remove_all(dir / "data");
        const nlohmann::json script = {{{"at", 1.3}, {"snapshot", Snap("lobby.json")}}};
        ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 1.4, "level=" + std::to_string(c.level)), 0)
            << Output();
        const nlohmann::json lobby = Snapshot("lobby.json");
        EXPECT_EQ((*Widget(lobby, "levelGroup.icon"))["sprite"], c.icon);
        EXPECT_EQ((*Widget(lobby, "levelGroup.nextIcon"))["sprite"], c.next);
        for (int i = 0; i < 9; ++i) {
            // Counted from 0, the fifth and ninth cells have the special face; exactly one of the
            // two faces may be in the snapshot for each cell.
            const bool special = i == 4 || i == 8;
            const std::string cell = "levelGroup.cell" + std::to_string(i) + "/";
            const nlohmann::json* face = At(lobby, cell + (special ? "cell.special" : "cell.default"));
            // The colour check below reads through this pointer, so a missing face has to end the
            // test here.
            ASSERT_NE(face, nullptr) << "cell " << i;
            EXPECT_EQ(At(lobby, cell + (special ? "cell.default" : "cell.special")), nullptr) << "cell " << i;
            // At level 5, for example, cells 0 to 4 have the passed colour, cell 5 the current one
            // and cells 6 to 8 the next one.
            const char* tint = i < c.current ? "passedColor" : i == c.current ? "currentColor" : "nextColor";
            // The four colour channels are compared with a small tolerance because the values may
            // have been rounded on their way through the game.
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR((*face)["color"][k].get<double>(), groups[tint][k].get<double>(), 1e-3)
                    << "cell " << i;
            const nlohmann::json* icon = At(lobby, cell + "cell.icon");
            // A special cell shows the boss until it is passed: at level 4 cell 4 is current and
            // keeps cell_boss, and at level 5 it changes to cell_mark. Ordinary cells have no
            // icon, which both sides of the comparison turn into an empty string.
            const char* expected = !special ? nullptr : i < c.current ? "cell_mark" : "cell_boss";
            EXPECT_EQ(icon ? (*icon)["sprite"].get<std::string>() : "", expected ? expected : "")
                << "cell " << i;
        }
    }
}

TEST_F(LobbyEconomyScenarioTest, TheSpecialUnitIsOfferedFromTheSecondLevelFreeThereAndHiddenWhenPlayStarts) {
    struct Case {
        int level;
        bool offered, free;
    };
    // Level indexes count from 0, so index 1 is the second level, where the unit is free, and
    // index 2 the first that asks for a video.
    for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}}) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        std::filesystem::remove_all(dir / "data");
        nlohmann::json script = {{{"at", 1.3}, {"snapshot", Snap("offer.json")}}};
        if (c.offered)
            script.push_back({{"at", 1.4}, {"click", "spec_unit_btn"}});
        script.push_back({{"at", 1.6}, {"snapshot", Snap("clicked.json")}});
        script.push_back({{"at", 1.7}, {"pointerDown", "lobby.start"}});
        script.push_back({{"pointer", "up"}});
        script.push_back({{"at", 2.0}, {"snapshot", Snap("play.json")}});
        // A fill rate of 0 means no rewarded video can be had, so a click can activate the unit
        // only where it is free.
        const nlohmann::json ads = {{"initDelaySeconds", 0}, {"rewarded", {{"fillRate", 0}}}};
        ASSERT_EQ(Run(script, ads, 2.1, "level=" + std::to_string(c.level) + " unitsLevel=1"), 0) << Output();
        const nlohmann::json offer = Snapshot("offer.json");
        // The advertisement icon must be missing both when nothing is offered and when the offer
        // is free.
        EXPECT_EQ(Visible(offer, "spec_unit_btn"), c.offered);
        EXPECT_EQ(Visible(offer, "specUnit.adIcon"), c.offered && !c.free);
        // Free on the second level; later it needs a video, and none is to be had here.
        EXPECT_EQ(Visible(Snapshot("clicked.json"), "specUnit.active"), c.free);
        // Checked after the press on lobby.start for all three cases, including the one in which
        // the unit was offered but never activated.
        EXPECT_FALSE(Visible(Snapshot("play.json"), "spec_unit_btn"));
    }
}

} // namespace
