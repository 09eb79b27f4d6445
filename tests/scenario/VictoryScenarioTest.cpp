// A won level as a player meets it: the win screen after its delays, the reward flying to the
// counter coin by coin, the experience bar and the unlock, and the next level with its save.
#include "PlayedGame.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

class VictoryScenarioTest : public Scenario::PlayedGame {
protected:
    /// Starts play and wins with the development key at `winAt` seconds.
    static nlohmann::json WinAt(double winAt) {
        // Play starts at most ten seconds before the win: the first wave needs longer to break the door.
        return {{{"at", std::max(1.5, winAt - 10)}, {"pointerDown", "lobby.start"}},
                {{"pointer", "up"}},
                {{"at", winAt}, {"key", "F2"}}};
    }
};

TEST_F(VictoryScenarioTest, AFreshWinPaysTheRewardCoinByCoinUnlocksTheNextItemAndLoadsTheNextLevel) {
    nlohmann::json script = WinAt(2.5);
    script.push_back({{"at", 3.4}, {"snapshot", Snap("early.json")}});
    script.push_back({{"when", {{"visible", "win.next"}}}, {"snapshot", Snap("win.json")}});
    script.push_back({{"at", 5.2}, {"snapshot", Snap("bar.json")}});
    script.push_back({{"at", 5.5}, {"click", "win.next"}});
    constexpr int kFrames = 27; // one snapshot a frame while the coins land
    for (int i = 0; i < kFrames; ++i)
        script.push_back({{"at", 6.45 + i / 60.0}, {"snapshot", Snap("coin" + std::to_string(i) + ".json")}});
    script.push_back({{"at", 7.8}, {"snapshot", Snap("next.json")}});
    ASSERT_EQ(Run(script, {{"initDelaySeconds", 0}}, 8), 0) << Output();

    EXPECT_FALSE(Visible(Snapshot("early.json"), "win.next")); // a second and an offer after the win
    const nlohmann::json win = Snapshot("win.json");
    EXPECT_GT(win["time"].get<double>(), 3.5);
    EXPECT_LT(win["time"].get<double>(), 3.6);
    const int reward = std::stoi(TextOf(win, "win.reward"));
    EXPECT_GE(reward, 20);
    EXPECT_LT(reward, 30);
    EXPECT_EQ(TextOf(win, "win.coins"), "0");

    // A fresh player has two items: the bar fills in one win and unlocks the third, the swordsman.
    const nlohmann::json bar = Snapshot("bar.json");
    EXPECT_EQ(TextOf(bar, "win.unit"), "Swordsman");
    EXPECT_EQ(TextOf(bar, "win.barPercent"), "100%");
    EXPECT_EQ((*Widget(bar, "win.unitImage"))["sprite"], "unlock_swordsman");
    EXPECT_EQ(bar["game"]["openUnitsCount"], 3);

    std::vector<int> balances;
    for (int i = 0; i < kFrames; ++i) {
        const std::string shown = TextOf(Snapshot("coin" + std::to_string(i) + ".json"), "win.coins");
        ASSERT_FALSE(shown.empty()) << "frame " << i;
        if (balances.empty() || std::stoi(shown) != balances.back())
            balances.push_back(std::stoi(shown));
    }
    ASSERT_EQ(balances.size(), 9u) << "the balance before and after each of the eight coins";
    EXPECT_EQ(balances.front(), 0);
    EXPECT_EQ(balances.back(), reward);

    const nlohmann::json next = Snapshot("next.json");
    EXPECT_EQ(next["scene"], "Level02");
    EXPECT_EQ(TextOf(next, "lobby.coins"), std::to_string(reward));
    Tavrine::SaveUtility reader(dir / "data");
    const Client::SaveService saved = Client::SaveService::Load(reader);
    EXPECT_EQ(saved.levelSaves->level, 1);
    EXPECT_EQ(saved.moneyService->Amount(), reward);
    EXPECT_EQ(saved.playerSaves->openUnitsCount, 3);
    EXPECT_EQ(saved.playerSaves->experience, 0);
}

TEST_F(VictoryScenarioTest, TheWinScreenWaitsForAnInterstitialOutsideTheCooldownAtMostThreeSeconds) {
    struct Case {
        const char* name;
        double winAt;
        double shownFrom, shownBefore; ///< When "win.next" first shows.
        bool advert;
    };
    const nlohmann::json ads = {{"initDelaySeconds", 0},
                                {"interstitial", {{"fillRate", 1}, {"durationSeconds", 5}}}};
    for (const Case& c : {Case{"inside the cooldown", 2.5, 3.5, 3.6, false},
                          Case{"outside the cooldown", 65, 69.0, 69.1, true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "data");
        nlohmann::json script = WinAt(c.winAt);
        script.push_back({{"when", {{"visible", "win.next"}}}, {"snapshot", Snap("win.json")}});
        ASSERT_EQ(Run(script, ads, c.winAt + 5), 0) << Output();
        const double shown = Snapshot("win.json")["time"].get<double>();
        EXPECT_GT(shown, c.shownFrom);
        EXPECT_LT(shown, c.shownBefore);
        bool started = false;
        for (const auto& e : Events())
            started |= e["name"] == "video_ads_watch" && e["params"]["result"] == "start";
        EXPECT_EQ(started, c.advert);
    }
}

} // namespace
