// `slingshot balance`: the bot plays levels in a row and the report tells how they went.
#include "PlayedGame.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Runs the balance command through RunSlingshot in the fixture's folder and judges it by its exit
// status, its printed output and the files it leaves. Bad arguments must stop it before any report
// appears. A good run must write a JSON report whose per-level figures can be worked out again
// from the attempts in that same report, and a page of plots beside it. Two runs with equal
// settings must write equal JSON text.
class BalanceScenarioTest : public Scenario::PlayedGame {};

TEST_F(BalanceScenarioTest, BadArgumentsAreRefusedByNameAndNothingIsPlayed) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The messages are looked for as substrings, so a row may give only the start of one. The
    // first three rows step outside the range in turn: below 1, reversed, and above 27.
    const Case cases[] = {
        {"--levels 0-3", "--levels: expected levels from 1 to 27 with A <= B (found \"0-3\")"},
        {"--levels 3-2", "--levels: expected levels from 1 to 27 with A <= B (found \"3-2\")"},
        {"--levels 1-28", "--levels: expected levels from 1 to 27"},
        {"--levels one-two", "--levels: expected A-B or A with whole numbers (found \"one-two\")"},
        {"--levels 2-", "--levels: expected A-B or A with whole numbers"},
        {"--passes 0", "--passes: expected 1 to 100, found 0"},
        {"--seeds 1001", "--seeds: expected 1 to 1000, found 1001"},
        {"--skill 1.5", "--skill"},
        {"--seeds", "--seeds"},
        {"--speed 2", "--speed"},
    };
    for (const Case& c : cases) {
        // The good option comes first, so that a row such as "--seeds" ends the command line and
        // its value is really missing.
        const Scenario::Ran ran = Scenario::RunSlingshot(dir, std::string("balance --out report ") + c.args);
        EXPECT_EQ(ran.status, 2) << c.args << "\n" << ran.output;
        EXPECT_NE(Output().find(c.message), std::string::npos) << c.args << "\n" << Output();
        EXPECT_NE(Output().find("usage: slingshot balance"), std::string::npos) << c.args;
        EXPECT_FALSE(std::filesystem::exists(dir / "report")) << c.args;
    }
}

// A tiny run: the report's figures of each level are those of the attempts it lists.
TEST_F(BalanceScenarioTest, ATinyRunWritesFiguresThatAddUpAndAPlotPerFigure) {
    const Scenario::Ran ran =
        Scenario::RunSlingshot(dir, "balance --levels 1-2 --seeds 2 --passes 2 --out report");
    ASSERT_EQ(ran.status, 0) << Output();
    EXPECT_NE(Output().find("] 100%"), std::string::npos) << "the progress bar ends full\n" << Output();
    const nlohmann::json report = Read(dir / "report" / "balance.json");
    EXPECT_EQ(report["settings"]["levels"], nlohmann::json({1, 2}));
    // These sizes are asserted because the loops below would check nothing over empty arrays, and
    // levels[0] and levels[1] are read later.
    ASSERT_EQ(report["levels"].size(), 2u);
    ASSERT_EQ(report["campaigns"].size(), 2u);
    for (const nlohmann::json& level : report["levels"]) {
        int attempts = 0, wins = 0, shots = 0, kills = 0, firstCoins = 0;
        for (const nlohmann::json& campaign : report["campaigns"])
            for (const nlohmann::json& a : campaign["attempts"])
                if (a["level"] == level["level"]) {
                    ++attempts;
                    wins += a["won"].get<bool>();
                    shots += a["shots"].get<int>();
                    kills += a["kills"].get<int>();
                    // Only a campaign's first try at a level counts towards the coins, so a retry
                    // after a loss does not add that campaign's balance twice.
                    if (a["attempt"] == 1)
                        firstCoins += a["moneyBefore"].get<int>();
                    EXPECT_LE(a["attempt"].get<int>(), 2) << "two passes at most";
                    EXPECT_LE(a["kills"].get<int>(), a["enemies"].get<int>());
                }
        const std::string where = "level " + level["level"].dump();
        EXPECT_GE(attempts, 2) << where << ": each campaign plays it";
        EXPECT_EQ(level["attempts"], attempts) << where;
        EXPECT_EQ(level["wins"], wins) << where;
        // The cast avoids integer division, which would turn 2 wins in 3 attempts into 0. The
        // tolerance accepts a figure rounded to three decimals, such as 0.667.
        EXPECT_NEAR(level["winRate"].get<double>(), double(wins) / attempts, 1e-3) << where;
        if (kills > 0) {
            EXPECT_NEAR(level["shotsPerKill"].get<double>(), double(shots) / kills, 1e-3) << where;
        }
        // The mean is over the two campaigns, not over the attempts: first balances of 30 and 45
        // give 37.5.
        EXPECT_NEAR(level["coins"].get<double>(), firstCoins / 2.0, 0.05) << where;
        const bool tooHard = level["winRate"].get<double>() < 0.5;
        // Checked in both directions: one win in two attempts is exactly 0.5 and must not be
        // called too hard.
        EXPECT_EQ(level["verdict"] == "too hard", tooHard) << where;
    }
    EXPECT_EQ(report["levels"][0]["coins"], 0) << "a fresh save has no coins";
    EXPECT_GT(report["levels"][1]["coins"].get<double>(), 0) << "a win pays";

    const std::string html = Text(dir / "report" / "index.html");
    for (const char* title :
         {"Win rate per level", "Level time of a win", "Coins and experience before each level",
          "Unlock pace", "Door health left at a win", "Shots per kill"})
        EXPECT_NE(html.find(std::string("<title>") + title + "</title>"), std::string::npos) << title;
    int plots = 0;
    // Each search starts one character past the last hit, so every opening tag is counted once.
    // The count also catches a title that has no plot.
    for (std::size_t at = html.find("<svg "); at != std::string::npos; at = html.find("<svg ", at + 1))
        ++plots;
    EXPECT_EQ(plots, 6);
    EXPECT_EQ(html.find("<script"), std::string::npos) << "the plots need no runtime";
}

// Every run of the game in a campaign is headless on the game's clock, the advertising service's
// delays included: the same seeds write the same report, however busy the machine is.
TEST_F(BalanceScenarioTest, TheSameSeedsWriteTheSameReport) {
    for (const char* out : {"first", "second"}) {
        const Scenario::Ran ran = Scenario::RunSlingshot(
            dir, std::string("balance --levels 1-2 --seeds 2 --passes 2 --skill 0.5 --out ") + out);
        ASSERT_EQ(ran.status, 0) << Output();
    }
    const std::string first = Text(dir / "first" / "balance.json");
    // Two empty files would also compare equal, so the first must be seen to hold attempts.
    ASSERT_NE(first.find("\"attempts\""), std::string::npos) << first;
    EXPECT_EQ(first, Text(dir / "second" / "balance.json"));
}

} // namespace
