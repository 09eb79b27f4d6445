// One data folder, one process: a second game or save tool is turned away naming the first, and a
// temporary save file left by a killed run is cleared at the next start.
#include "RunGame.h"
#include "game/core/save/TemporaryFolder.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

// Starts the real slingshot binary as child processes on a data folder and judges them by exit
// status, output and the files on disk. The first test keeps one run alive in the background and
// waits until the lock file shows its process id before it starts competitors through
// RunSlingshot, since a competitor started earlier could win the folder. The other tests prepare
// the folder first, so that a run meets a leftover file or a blocked path. A refused folder is
// expected to give status 2, and an unwritten save or events file status 4.
extern char** environ;

namespace {

TEST(DataFolderScenarioTest, ASecondProcessOnTheFolderIsRefusedNamingTheOneThatHoldsIt) {
    Tavrine::Test::TemporaryFolder folder;
    const std::string data = (folder.Path() / "data").string();
    std::string binary = SLINGSHOT_BINARY;
    std::vector<std::string> args = {binary, "--headless", "--fixed-dt", "0.0005", "--data-dir", data};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged and alive until
    // posix_spawn has returned.
    for (std::string& a : args)
        argv.push_back(a.data());
    // posix_spawn takes no argument count; the null pointer marks the end of the list.
    argv.push_back(nullptr);
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, binary.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    const std::string pid = std::to_string(first);
    // The child takes the lock in its own time, so poll up to 100 times with 50 ms between reads,
    // about 5 s. Running out of tries is not reported here but by the assertion that reads the
    // lock again.
    for (int i = 0; i < 100 && Scenario::ReadText(folder.Path() / "data" / "lock") != pid; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(Scenario::ReadText(folder.Path() / "data" / "lock"), pid) << "the first run holds the lock";

    for (const std::string command : {"--headless --max-seconds 1", "save show", "save reset"}) {
        const Scenario::Ran second = Scenario::RunSlingshot(folder.Path(), command + " --data-dir data");
        EXPECT_EQ(second.status, 2) << command << "\n" << second.output;
        EXPECT_NE(second.output.find("process " + pid + " (another slingshot or its save tool) is using it"),
                  std::string::npos)
            << command << "\n"
            << second.output;
    }
    // waitpid blocks until the holder has really ended, so the next run cannot meet a process that
    // is still shutting down.
    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
    const Scenario::Ran after = Scenario::RunSlingshot(folder.Path(), "save show --data-dir data");
    EXPECT_EQ(after.status, 0) << "the lock died with its process\n" << after.output;
}

TEST(DataFolderScenarioTest, ATemporarySaveFileLeftByAKilledRunIsRemovedAtStart) {
    for (const std::string command : {"--headless --max-seconds 0.1", "save show"}) {
        // A new folder for each command, because the first run would already have removed the file
        // the second one must find.
        Tavrine::Test::TemporaryFolder folder;
        std::filesystem::create_directories(folder.Path() / "data" / "TavrineSaves");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the game starts.
        std::ofstream(folder.Path() / "data" / "TavrineSaves" / "gs.tmp") << "half a save";
        const Scenario::Ran ran = Scenario::RunSlingshot(folder.Path(), command + " --data-dir data");
        EXPECT_EQ(ran.status, 0) << command << "\n" << ran.output;
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data" / "TavrineSaves" / "gs.tmp")) << command;
    }
}

} // namespace

TEST(DataFolderScenarioTest, ASaveOrEventsThatCouldNotBeWrittenEndTheRunWithStatusFour) {
    struct Case {
        std::filesystem::path
            blocked; ///< Made a folder that is not empty, so that the file cannot be written.
        std::string message;
    };
    const Case cases[] = {
        {"TavrineSaves/gs/inside", "slingshot: the progress of this run is not saved: "},
        {"analytics/events.jsonl/inside", "analytics events of this run could not be written to "},
    };
    for (const Case& c : cases) {
        Tavrine::Test::TemporaryFolder folder;
        // Parents are created too: "TavrineSaves/gs/inside" turns gs itself into a directory with
        // an entry in it, which can neither be opened as a file nor replaced by renaming a file
        // over it.
        std::filesystem::create_directories(folder.Path() / "data" / c.blocked);
        const Scenario::Ran ran =
            Scenario::RunSlingshot(folder.Path(), "--headless --max-seconds 1.5 --data-dir data");
        EXPECT_EQ(ran.status, 4) << ran.output;
        EXPECT_NE(ran.output.find(c.message), std::string::npos) << ran.output;
    }
}
