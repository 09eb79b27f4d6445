// A headless run is a function of its seed, its fixed frame time and the bot's skill: nothing in it
// waits on the wall clock, so two runs leave the same snapshots and the same analytics events.
#include "PlayedGame.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class DeterminismScenarioTest : public Scenario::PlayedGame {
protected:
    struct Played {
        std::vector<std::string> snapshots;
        std::vector<nlohmann::json> events;
    };

    /// Plays 90 s with the bot, a focus loss, and ads that arrive late and fail now and then; keeps
    /// the snapshots and the events with the run's id (drawn anew for every run) taken out.
    Played Play(const std::string& options) {
        const nlohmann::json script = {{{"at", 0.5}, {"snapshot", "start.json"}},
                                       {{"at", 23.25}, {"focus", false}},
                                       {{"at", 24.5}, {"focus", true}},
                                       {{"at", 45}, {"snapshot", "middle.json"}},
                                       {{"at", 90}, {"snapshot", "end.json"}}};
        const nlohmann::json ads = {{"initDelaySeconds", 2.5},
                                    {"interstitial", {{"outcomes", {"timeout", "fill", "display_failed"}}}},
                                    {"rewarded", {{"reward", "after_hidden"}, {"rewardDelaySeconds", 3}}},
                                    {"banner", {{"fillRate", 0.5}, {"retrySeconds", 2}}}};
        EXPECT_EQ(Run(script, ads, 90.5, "", "--autoplay " + options), 0) << Output();
        Played played;
        for (const char* name : {"start.json", "middle.json", "end.json"})
            played.snapshots.push_back(Text(dir / name));
        played.events = Events();
        for (nlohmann::json& event : played.events)
            event.erase("run");
        std::filesystem::remove_all(dir / "data");
        return played;
    }
};

TEST_F(DeterminismScenarioTest, TheSameSeedFrameTimeAndSkillGiveTheSameSnapshotsAndEvents) {
    struct Case {
        const char* options;
    };
    const Case cases[] = {
        {"--seed 3 --fixed-dt 0.016666667 --autoplay-skill 1"},
        {"--seed 11 --fixed-dt 0.025 --autoplay-skill 0.3"},
    };
    for (const Case& c : cases) {
        const Played first = Play(c.options);
        const Played second = Play(c.options);
        ASSERT_GT(first.events.size(), 2u) << c.options;
        for (std::size_t i = 0; i < first.snapshots.size(); ++i)
            EXPECT_EQ(first.snapshots[i], second.snapshots[i]) << c.options << ", snapshot " << i;
        EXPECT_EQ(first.events, second.events) << c.options;
    }
}

// The check above is only worth something if a different run shows: another seed changes the play.
TEST_F(DeterminismScenarioTest, AnotherSeedGivesAnotherRun) {
    const Played first = Play("--seed 3 --autoplay-skill 0.5");
    const Played other = Play("--seed 4 --autoplay-skill 0.5");
    EXPECT_NE(first.snapshots.back(), other.snapshots.back());
}

} // namespace
