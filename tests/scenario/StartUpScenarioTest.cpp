// A run that cannot start says why once, on standard error and in the log, with its exit status.
#include "RunGame.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// The tests launch the game in a temporary folder of their own and judge it by its exit status,
// its captured output and its log file. One goes through arguments that must stop the start, the
// other makes a sound start and checks the timing lines it prints. Paths in the arguments are
// relative to that folder, so the files a case needs must be there before the launch.
TEST(StartUpScenarioTest, AModuleThatCannotStartStopsTheRunNamingItsFault) {
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // A path that does not exist gives status 2; one that exists but holds nothing usable gives 1.
    // Each message is only a fragment to search for, cut short where the rest is not checked.
    const Case cases[] = {
        {"--ads missing.json", 2, "slingshot: --ads: missing.json: expected an existing file"},
        {"--ads broken.json", 1, "slingshot: broken.json"},
        {"--script missing.json", 2, "slingshot: --script: "},
        {"--content-dir empty", 1, "slingshot: "},
    };
    for (const Case& c : cases) {
        Tavrine::Test::TemporaryFolder folder;
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the game reads it.
        std::ofstream(folder.Path() / "broken.json") << "{\"interstitial\": ";
        std::filesystem::create_directories(folder.Path() / "empty");
        const Scenario::Ran ran =
            Scenario::RunSlingshot(folder.Path(), "--headless --data-dir data --max-seconds 1 " + c.args);
        EXPECT_EQ(ran.status, c.status) << c.args << "\n" << ran.output;
        EXPECT_EQ(Scenario::Occurrences(ran.output, c.message), 1u) << c.args << ": said once\n"
                                                                    << ran.output;
        EXPECT_EQ(ran.output.find("Slingshot starting"), std::string::npos) << c.args << ": no frame ran";
        // The log is expected even from a failed start, so it has to be open before the faulty
        // module is reached.
        const std::string log = Scenario::ReadText(folder.Path() / "data" / "logs" / "game.log");
        EXPECT_NE(log.find("[error] Slingshot cannot start: "), std::string::npos) << c.args << "\n" << log;
    }
}

// The log tells where the start-up's time went, and when the lobby was first on screen, once each.
TEST(StartUpScenarioTest, TheLogTimesTheAssemblyByStepAndTheLobbysFirstFrame) {
    Tavrine::Test::TemporaryFolder folder;
    const Scenario::Ran ran =
        Scenario::RunSlingshot(folder.Path(), "--headless --data-dir data --max-seconds 4");
    ASSERT_EQ(ran.status, 0) << ran.output;
    EXPECT_EQ(Scenario::Occurrences(ran.output, "Start-up: assembled in "), 1u) << ran.output;
    EXPECT_EQ(Scenario::Occurrences(ran.output, "window and render content "), 1u)
        << "the slowest steps named";
    EXPECT_EQ(Scenario::Occurrences(ran.output, "Start-up: the lobby's first frame made after "), 1u)
        << ran.output;
    // Positions in the output stand for order in time: assembly is reported before the first scene
    // loads.
    EXPECT_LT(ran.output.find("Start-up: assembled in "), ran.output.find("Scene \"Startup\" loaded"));
}

} // namespace
