// A recorded bot run replayed in a window, drawn uncapped and timed frame by frame.
#include "RunGame.h"
#include "game/core/save/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Records a headless bot run, replays the recording in a window with the same seed, frame time and
// length, and compares the game part and the time of the two snapshots. The replay also writes a
// report of its frame times, whose figures are then checked against each other and against the
// run's length. The runs keep separate data folders, so the replay does not start from the first
// run's save.
TEST(FrameReportScenarioTest, AReplayDrawnInAWindowRepeatsTheHeadlessRunAndWritesItsFrameTimes) {
    Tavrine::Test::TemporaryFolder folder;
    const std::string common = "--seed 5 --fixed-dt 0.02 --max-seconds 8 ";
    const Scenario::Ran recorded = Scenario::RunSlingshot(
        folder.Path(), common + "--headless --autoplay --data-dir a --record run.json --snapshot a.json");
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    const Scenario::Ran replayed = Scenario::RunSlingshotInWindow(
        folder.Path(),
        common + "--data-dir b --script run.json --snapshot b.json --frame-report frames.json");
    ASSERT_EQ(replayed.status, 0) << replayed.output;

    const nlohmann::json headless = nlohmann::json::parse(Scenario::ReadText(folder.Path() / "a.json"));
    const nlohmann::json windowed = nlohmann::json::parse(Scenario::ReadText(folder.Path() / "b.json"));
    EXPECT_EQ(headless["game"]["state"], "Game") << "the bot started the level";
    EXPECT_EQ(windowed["game"], headless["game"]) << "the frame time, not the frame rate, drives the game";
    EXPECT_EQ(windowed["time"], headless["time"]);

    const nlohmann::json report = nlohmann::json::parse(Scenario::ReadText(folder.Path() / "frames.json"));
    EXPECT_EQ(report["size"], nlohmann::json({1280, 720}));
    EXPECT_EQ(report["all"]["frames"], 400) << "every frame of 8 s at 0.02 s was drawn and timed";
    const double mean = report["all"]["meanMs"], p99 = report["all"]["p99Ms"],
                 worst = report["all"]["worstMs"];
    EXPECT_GT(mean, 0);
    EXPECT_GT(p99, 0);
    // The 99th percentile is taken from the same frames as the worst time, so it cannot exceed it.
    EXPECT_LE(p99, worst);
    // The share is the mean against a frame at 60 Hz, about 16.67 ms, and not against the fixed
    // step of 20 ms: a mean of 4 ms gives 0.24.
    EXPECT_DOUBLE_EQ(report["all"]["meanShareOfFrame"].get<double>(), mean / (1000.0 / 60));
    EXPECT_GE(report["mostCharacters"].get<int>(), 1) << "the player's characters and the enemies count";
    // Asserted first because reading a member of a JSON null would throw.
    ASSERT_TRUE(report["fullest"].is_object()) << report.dump(2);
    EXPECT_GE(report["fullest"]["frames"].get<int>(), 1);
    EXPECT_LE(report["fullest"]["frames"].get<int>(), 400);
    EXPECT_NE(replayed.output.find("Frames drawn: 400 frames, mean "), std::string::npos) << replayed.output;
}

} // namespace
