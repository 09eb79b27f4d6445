/*
 * Runs loading and saving against a temporary folder on the real file system, covering the first
 * start, damaged files, missing parts and failed writes. Loading always has to give a usable
 * state, and the log tells whether anything went wrong. Saving reports its failures through the
 * returned status and must leave the previous file readable. The fixture supplies the folder, the
 * `SaveUtility` that works in it and a log capture, while `FileSizeLimit` makes a write fail
 * partway.
 */
#include "game/core/save/SaveService.h"

#include "TemporaryFolder.h"
#include "engine/core/Log.h"
#include "engine/json/ContentFaults.h"
#include "game/core/save/AtomicFile.h"
#include "game/core/save/SaveFormatter.h"
#include "game/core/save/SaveUtility.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/resource.h>

namespace Client {
namespace {

using Engine::LogLevel;

class SaveServiceTest : public testing::Test {
protected:
    // The tests provoke errors on purpose and read them from `_log`, so they need not appear on
    // the console.
    SaveServiceTest() { Engine::Log::SetConsoleEnabled(false); }

    std::filesystem::path SavePath() const { return _folder.Path() / "TavrineSaves" / "gs"; }

    // Puts bytes in place without going through `SaveUtility`, so it has to create the folder
    // itself. The stream is a temporary that closes at the end of the statement, before a test
    // loads the file.
    void WriteFile(const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(SavePath().parent_path());
        std::ofstream(SavePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    // Reads through all five parts, so none of them may be null. The unlocked count starts at 2,
    // unlike the other values.
    static void ExpectFresh(const SaveService& state) {
        EXPECT_EQ(state.moneyService->Amount(), 0);
        EXPECT_FALSE(state.moneyService->isDirty);
        EXPECT_EQ(state.upgradeSaves->unitsLevel, 0);
        EXPECT_EQ(state.upgradeSaves->hpLevel, 0);
        EXPECT_EQ(state.upgradeSaves->damageLevel, 0);
        EXPECT_EQ(state.levelSaves->level, 0);
        EXPECT_EQ(state.playerSaves->openUnitsCount, 2);
        EXPECT_EQ(state.playerSaves->experience, 0);
        EXPECT_FALSE(state.netServiceSaves->isGdrpFirstShow);
    }

    Tavrine::Test::TemporaryFolder _folder;
    // Built from the path of `_folder`, which must therefore be declared first; it is also
    // destroyed later.
    Tavrine::SaveUtility _utility{_folder.Path()};
    Engine::LogCapture _log;
};

TEST_F(SaveServiceTest, FirstStartCreatesTheFolderAndGivesTheFreshStateSilently) {
    SaveService state = SaveService::Load(_utility);
    ExpectFresh(state);
    EXPECT_TRUE(std::filesystem::is_directory(_folder.Path() / "TavrineSaves"));
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(SaveServiceTest, AnUnreadableFileIsDeletedAndLogged) {
    // The fixed seed gives the same noise on every run.
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(300);
    for (std::uint8_t& byte : noise)
        byte = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> otherRoot = Tavrine::SaveFormatter::Serialize(SaveService{});
    std::string_view rootName = "Client.SaveService";
    auto name = std::search(otherRoot.begin(), otherRoot.end(), rootName.begin(), rootName.end());
    ASSERT_NE(name, otherRoot.end());
    // Index 7 is the S after the dot. Replacing one letter keeps the name's length, so the stream
    // stays well formed and only the class check can fail.
    name[7] = 'X'; // the root becomes a Client.XaveService
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string cause; ///< Where the warning after the error says the file is wrong.
    };
    // The noise case names no offset, because where the reader gives up depends on the generated
    // bytes.
    const Case cases[] = {
        {{}, ": at byte 0: expected 1 bytes for a record (found 0 bytes left)"},
        {noise, ": at byte "},
        {otherRoot, ": at the root object: expected a Client.SaveService (found a Client.XaveService)"},
    };
    for (const Case& c : cases) {
        WriteFile(c.bytes);
        // Cleared for each case, so that the counts below cover a single load.
        _log.Clear();
        SaveService state = SaveService::Load(_utility);
        ExpectFresh(state);
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        EXPECT_EQ(_log.Count(LogLevel::Error, "SaveUtility: ErrorLoad gs"), 1);
        ASSERT_EQ(_log.Entries().size(), 2u);
        // The order matters: first the short error, then a warning with the path and the cause.
        EXPECT_EQ(_log.Entries().front().text, "SaveUtility: ErrorLoad gs");
        EXPECT_EQ(_log.Entries().back().level, LogLevel::Warning);
        EXPECT_THAT(_log.Entries().back().text,
                    testing::StartsWith("SaveUtility: " + SavePath().string() + c.cause));
    }
}

TEST_F(SaveServiceTest, AMissingPartIsCreatedFreshAndTheOthersKeepTheirValues) {
    SaveService stored;
    stored.CreateMissingParts();
    stored.moneyService->SetAmount(90);
    stored.levelSaves->level = 12;
    stored.upgradeSaves->damageLevel = 4;
    stored.netServiceSaves->isGdrpFirstShow = true;
    // The part is stored as null, which is not damage: loading fills it in without deleting the
    // file or logging.
    stored.playerSaves.reset();
    WriteFile(Tavrine::SaveFormatter::Serialize(stored));

    SaveService state = SaveService::Load(_utility);
    EXPECT_EQ(state.playerSaves->openUnitsCount, 2);
    EXPECT_EQ(state.playerSaves->experience, 0);
    EXPECT_EQ(state.moneyService->Amount(), 90);
    EXPECT_EQ(state.levelSaves->level, 12);
    EXPECT_EQ(state.upgradeSaves->damageLevel, 4);
    EXPECT_TRUE(state.netServiceSaves->isGdrpFirstShow);
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(SaveServiceTest, SavingTwiceOverwritesTheFileAndLooksTheFolderUpOnce) {
    SaveService state = SaveService::Load(_utility);
    state.moneyService->SetAmount(10);
    ASSERT_TRUE(Engine::Testing::Loaded(state.Save(_utility)));
    state.moneyService->SetAmount(20);
    ASSERT_TRUE(Engine::Testing::Loaded(state.Save(_utility)));
    EXPECT_EQ(SaveService::Load(_utility).moneyService->Amount(), 20);
    // A single entry means that the second save replaced the file and left no temporary one beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(SavePath().parent_path()),
                            std::filesystem::directory_iterator()),
              1);

    // The folder is not looked up again: once it is gone, saves fail instead of recreating it.
    std::filesystem::remove_all(SavePath().parent_path());
    const Engine::Status lost = state.Save(_utility);
    ASSERT_FALSE(lost.Ok());
    EXPECT_EQ(lost.Err().file, Tavrine::AtomicFile::TemporaryPath(SavePath()).string());
    EXPECT_THAT(lost.Err().expected, testing::HasSubstr("can be created"));
    EXPECT_FALSE(std::filesystem::exists(SavePath().parent_path()));
    // A new utility has not looked the folder up yet, so its first save creates it again.
    Tavrine::SaveUtility nextProcess(_folder.Path());
    EXPECT_TRUE(Engine::Testing::Loaded(state.Save(nextProcess)));
}

/// Lowers the largest file this process may write, as a full disk would; restored on destruction.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // Going over the limit raises a signal that ends the process by default. With the signal
        // ignored, the write fails with `EFBIG` instead. This has to be in place before the limit
        // is lowered.
        _savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        // Only the soft limit is lowered. An unprivileged process cannot raise its hard limit
        // again, so lowering that would make the restore fail.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler, so that there is no moment when a large
        // write could end the process.
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _savedHandler);
    }

private:
    rlimit _saved{};
    void (*_savedHandler)(int);
};

TEST_F(SaveServiceTest, AWriteThatFailsMidwayLeavesTheOldFileReadable) {
    SaveService state = SaveService::Load(_utility);
    state.moneyService->SetAmount(77);
    ASSERT_TRUE(Engine::Testing::Loaded(state.Save(_utility)));

    state.moneyService->SetAmount(5000);
    // Optional, because the status is assigned inside the block but examined after the limit has
    // been lifted.
    std::optional<Engine::Status> saved;
    {
        // A save is longer than 100 bytes, as its class and member names alone take more, so the
        // write starts and then fails.
        FileSizeLimit limit(100);
        saved = state.Save(_utility);
    }
    ASSERT_FALSE(saved->Ok());
    const Engine::Error& error = saved->Err();
    EXPECT_EQ(error.file, Tavrine::AtomicFile::TemporaryPath(SavePath()).string());
    EXPECT_THAT(error.expected, testing::HasSubstr("written whole"));
    EXPECT_EQ(error.found, std::strerror(EFBIG));
    // The utility keeps the same error that the save returned, until a later save succeeds.
    ASSERT_TRUE(_utility.LastFailure());
    EXPECT_EQ(_utility.LastFailure()->Text(), error.Text());
    EXPECT_FALSE(std::filesystem::exists(Tavrine::AtomicFile::TemporaryPath(SavePath())));
    // The new bytes go to a temporary path, so the old amount of 77 is still on disk and the
    // failed 5000 is not.
    EXPECT_EQ(SaveService::Load(_utility).moneyService->Amount(), 77);
    EXPECT_TRUE(_log.Entries().empty());

    EXPECT_TRUE(Engine::Testing::Loaded(state.Save(_utility)));
    EXPECT_FALSE(_utility.LastFailure()) << "a later save that succeeds has the progress on disk";
}

TEST_F(SaveServiceTest, AFileInThePlaceOfTheFolderIsNamedWhenLoadingAndSaving) {
    // A plain file now has the folder's name, so the folder can be neither used nor created.
    std::ofstream(_folder.Path() / "TavrineSaves") << "not a folder";
    ExpectFresh(SaveService::Load(_utility));
    const std::string folder = (_folder.Path() / "TavrineSaves").string();
    // Loading still gives a fresh state but logs one error that names the folder, not the save
    // file inside it.
    ASSERT_EQ(_log.Entries().size(), 1u);
    EXPECT_EQ(_log.Entries().front().level, LogLevel::Error);
    EXPECT_THAT(_log.Entries().front().text, testing::StartsWith("SaveUtility: " + folder + ": expected "));

    const Engine::Status saved = SaveService{}.Save(_utility);
    ASSERT_FALSE(saved.Ok());
    EXPECT_EQ(saved.Err().file, folder);
    EXPECT_EQ(saved.Err().expected, "a save folder that can be created");
    EXPECT_FALSE(saved.Err().found.empty());
}

TEST(SaveUtilityTest, PathAndClear) {
    Tavrine::Test::TemporaryFolder folder;
    Tavrine::SaveUtility utility(folder.Path());
    EXPECT_EQ(utility.GetPath("gs"), folder.Path() / "TavrineSaves" / "gs");
    ASSERT_TRUE(Engine::Testing::Loaded(SaveService{}.Save(utility)));
    // Clearing must also forget that the folder was looked up. Otherwise the last save would fail,
    // as it does when the folder is removed behind the utility's back.
    utility.Clear();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "TavrineSaves"));
    EXPECT_TRUE(Engine::Testing::Loaded(SaveService{}.Save(utility)));
}

} // namespace
} // namespace Client
