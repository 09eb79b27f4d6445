// The command line as a new user meets it: bad options, outputs that cannot be written, --help.
#include "RunGame.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Runs the executable with a given command line and checks the exit status, the wording of its
// output and the files left behind. Status 2 stands for a refused option, 1 for a display that
// could not be opened, 3 for a failed script or a screenshot that was never taken, and 0 for
// success. Each run gets a temporary folder, and relative paths in the arguments are looked up
// there afterwards. One test makes two runs in the same folder, because the second replays what
// the first recorded.
TEST(CommandLineScenarioTest, EachFaultIsNamedAndStopsTheGameBeforeItStarts) {
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // The value 0.0004 lies just under the smallest step allowed. The last row has no fault in its
    // options: it gets as far as opening the window and fails there, hence its status of 1.
    const Case cases[] = {
        {"--scene --max-seconds 1", 2, "--scene: expected a value, NAME (found the option --max-seconds)"},
        {"--speed 2", 2, "'slingshot save' and 'slingshot content'"},
        {"--headless --fixed-dt 0.0004", 2, "expected a number from 0.0005 to 0.5"},
        {"--headless --screenshot shot.png", 2,
         "--screenshot: expected a window to draw in (found --headless)"},
        {"--headless --frame-report frames.json", 2,
         "--frame-report: expected a window to draw in (found --headless)"},
        {"--headless --record missing/run.json", 2,
         "--record: missing/run.json: expected a file in an existing folder"},
        {"--headless --snapshot .", 2, "--snapshot: .: expected a file that can be written (found a folder)"},
        {"--max-seconds 0.1", 1, "at the window: expected a display to open it on"},
    };
    for (const Case& c : cases) {
        // A new folder for each row, so that a data folder made by one run cannot be mistaken for
        // another's.
        Tavrine::Test::TemporaryFolder folder;
        // Both display variables are removed from the environment, so the row without --headless
        // finds no display even when the tests run on a desktop. The options added after the row's
        // own give "--scene" no value either, as another option already follows it.
        const Scenario::Ran ran = Scenario::RunSlingshot(
            folder.Path(), c.args + " --data-dir data --max-seconds 1", "env -u DISPLAY -u WAYLAND_DISPLAY");
        EXPECT_EQ(ran.status, c.status) << c.args << "\n" << ran.output;
        // A count of exactly one fails both when the message is missing and when it is printed
        // twice.
        EXPECT_EQ(Scenario::Occurrences(ran.output, c.message), 1u) << c.args << ": said once\n"
                                                                    << ran.output;
        // Only the refused options promise that nothing was written; the row that fails at the
        // window has already got past them.
        if (c.status == 2) {
            EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data")) << c.args << ": nothing ran";
        }
    }
}

TEST(CommandLineScenarioTest, TheSmallestFixedDeltaRuns) {
    Tavrine::Test::TemporaryFolder folder;
    // At 0.0005 s a frame, 0.01 s is about 20 frames, so the smallest step is tried without a long
    // run.
    const Scenario::Ran ran = Scenario::RunSlingshot(
        folder.Path(), "--headless --fixed-dt 0.0005 --max-seconds 0.01 --data-dir data");
    EXPECT_EQ(ran.status, 0) << ran.output;
}

TEST(CommandLineScenarioTest, HelpTellsEveryOptionTheToolsTheDevelopmentKeysAndTheExitStatuses) {
    Tavrine::Test::TemporaryFolder folder;
    const Scenario::Ran ran = Scenario::RunSlingshot(folder.Path(), "--help");
    EXPECT_EQ(ran.status, 0) << ran.output;
    // The spaces around the keys and statuses are part of the match: a bare "9" or "3" could be
    // found in other text of the help.
    const std::vector<std::string> expected = {"--headless",
                                               "--fixed-dt SECONDS",
                                               "--max-seconds SECONDS",
                                               "(0: no limit)",
                                               "--seed N",
                                               "--data-dir DIR",
                                               "--content-dir DIR",
                                               "--scene NAME",
                                               "--size WxH",
                                               "--fullscreen",
                                               "--script FILE",
                                               "--record FILE",
                                               "--snapshot FILE",
                                               "--screenshot FILE",
                                               "--screenshot-at SECONDS",
                                               "--frame-report FILE",
                                               "--autoplay-skill 0..1",
                                               "--ads FILE",
                                               "slingshot save show|set KEY=VALUE...|reset",
                                               "slingshot content check",
                                               "  F2 ",
                                               "  F3 ",
                                               "  9 ",
                                               "Exit status:",
                                               "  3  the script failed",
                                               "  4  the save or analytics events could not be written"};
    for (const std::string& text : expected)
        EXPECT_NE(ran.output.find(text), std::string::npos) << text << " missing from\n" << ran.output;
}

} // namespace

// Plays a script while recording it, then plays the recording alone and compares the two final
// snapshots as text. The replay is given no --max-seconds, so it must also end where the recorded
// run ended for the texts to match.
TEST(RecordScenarioTest, ARecordedScriptedRunReplaysToTheSameSnapshot) {
    Tavrine::Test::TemporaryFolder folder;
    // A level played, lost and restarted, coins from the development key, and a second start.
    std::ofstream(folder.Path() / "script.json") << R"([
      {"at": 1.5, "pointerDown": "lobby.start"}, {"pointer": "up"}, {"at": 2.0, "move": [40, -10]},
      {"key": "9"}, {"at": 2.5, "key": "F3"}, {"at": 4.5, "click": "fail.restart"}, {"at": 5.0, "focus": false},
      {"at": 5.2, "pointerDown": "lobby.start"}, {"pointer": "up"}
    ])";
    // Shared by both runs: with another seed or frame time the replay could play out differently
    // from the same input.
    const std::string common = "--headless --seed 3 --fixed-dt 0.02 ";
    const Scenario::Ran recorded = Scenario::RunSlingshot(
        folder.Path(),
        common + "--data-dir a --script script.json --record run.json --snapshot a.json --max-seconds 5.5");
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    // The replay has its own data folder. In folder a it would start from the save of the first
    // run, coins included, instead of from a fresh one.
    const Scenario::Ran replayed =
        Scenario::RunSlingshot(folder.Path(), common + "--data-dir b --script run.json --snapshot b.json");
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    const std::string snapshot = Scenario::ReadText(folder.Path() / "a.json");
    // Equal snapshots alone would also come from two runs in which the input did nothing. The
    // state shows that the second start worked, and the 100 coins show that the key press was
    // played and outlasted the restart.
    const nlohmann::json game = nlohmann::json::parse(snapshot)["game"];
    EXPECT_EQ(game["state"], "Game") << "the script was played";
    EXPECT_EQ(game["money"], 100);
    EXPECT_EQ(Scenario::ReadText(folder.Path() / "b.json"), snapshot);
}

TEST(CommandLineScenarioTest, AFailedScriptEndsTheRunNamingItsStepWhatItNeededAndWhatItFound) {
    Tavrine::Test::TemporaryFolder folder;
    std::ofstream(folder.Path() / "script.json") << R"([{"at": 0.2, "click": "nowhere"}])";
    // The step is due at 0.2 s, well inside the 2 s limit, so the run cannot end before the script
    // reaches it.
    const Scenario::Ran ran = Scenario::RunSlingshot(
        folder.Path(), "--headless --data-dir data --max-seconds 2 --script script.json");
    EXPECT_EQ(ran.status, 3) << ran.output;
    // Steps are counted from 0. The message quotes the step as compact JSON, without the spaces it
    // has in the script file, and the text here must match that form.
    EXPECT_EQ(Scenario::Occurrences(ran.output,
                                    "slingshot: script failed: at step 0 {\"at\":0.2,\"click\":\"nowhere\"}: "
                                    "expected a visible widget called \"nowhere\" (found none)"),
              1u)
        << ran.output;
}

// Takes the screenshot in a window, since --headless refuses the option. A run that ends before
// the asked time must report a failure rather than finish quietly without the picture.
TEST(CommandLineScenarioTest, AScreenshotWhoseTimeNeverCameFailsTheRun) {
    struct Case {
        std::string at;
        int status;
        std::string message;
    };
    // The run lasts 0.5 s: 0.2 s falls inside it and 50 s can never be reached.
    for (const Case& c :
         {Case{"0.2", 0, "Screenshot written to shot.png"},
          Case{"50", 3, "slingshot: --screenshot: shot.png: expected a frame drawn at 50 s"}}) {
        Tavrine::Test::TemporaryFolder folder;
        const Scenario::Ran ran = Scenario::RunSlingshotInWindow(
            folder.Path(), "--data-dir data --max-seconds 0.5 --screenshot shot.png --screenshot-at " + c.at);
        EXPECT_EQ(ran.status, c.status) << ran.output;
        EXPECT_NE(ran.output.find(c.message), std::string::npos) << ran.output;
        // The picture must exist exactly when the run succeeded, so the late case must leave no
        // file.
        EXPECT_EQ(std::filesystem::exists(folder.Path() / "shot.png"), c.status == 0);
    }
}
