/*
 * Writes through the process-wide log into temporary folders and then inspects the files, or the
 * error when opening fails. The log is shared state, so the rotation test closes its file and
 * turns the console back on before it checks anything.
 */
#include "engine/core/Log.h"

#include "game/core/save/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace Engine {
namespace {

// A file that cannot be opened gives an empty string.
std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LogTest, TheFileRotatesKeepingAFewOldOnesOfBoundedSize) {
    const Tavrine::Test::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.Path() / "logs";
    const Status opened = Log::OpenFile(folder / "game.log", {.maxBytes = 2000, .keptFiles = 2});
    ASSERT_TRUE(opened) << opened.Err().Text();
    Log::SetConsoleEnabled(false);
    // Each message has 43 characters, so 300 of them need at least 12900 bytes. Three files of
    // 2000 bytes hold 6000, which forces the oldest entries out.
    for (int i = 0; i < 300; ++i)
        Log::Info("entry {:04} of a long run that keeps writing", i);
    Log::SetConsoleEnabled(true);
    Log::CloseFile();

    for (const char* name : {"game.log", "game.1.log", "game.2.log"}) {
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
        EXPECT_LE(std::filesystem::file_size(folder / name), 2000u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "game.3.log")) << "only two old files are kept";
    EXPECT_NE(Text(folder / "game.log").find("entry 0299"), std::string::npos) << "the newest entries";
    // At most 46 messages fit in one file, so the newest file starts at 0254 or later and this one
    // at 0208 or later.
    EXPECT_NE(Text(folder / "game.1.log").find("entry 02"), std::string::npos);
}

TEST(LogTest, AFileThatCannotBeOpenedIsAnErrorNamingIt) {
    Tavrine::Test::TemporaryFolder folder;
    // A plain file in the folder's place makes opening fail whatever the user's permissions are.
    std::ofstream(folder.Path() / "logs") << "a file where the log folder should be";
    const std::filesystem::path file = folder.Path() / "logs" / "game.log";
    const Status opened = Log::OpenFile(file);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.Err().file, file.string());
    EXPECT_EQ(opened.Err().expected, "a log file that can be opened");
    EXPECT_FALSE(opened.Err().found.empty()) << "the system's reason";
}

} // namespace
} // namespace Engine
