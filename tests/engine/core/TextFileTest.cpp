/*
 * Writes and reads whole files in a temporary folder and checks that the bytes survive and that
 * failures carry the path and a reason.
 */
#include "engine/core/TextFile.h"

#include "game/core/save/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <optional>

namespace Engine {
namespace {

// Reads and writes return different result types. Turning both into an optional error lets one
// loop handle them, with nothing held on success.
template <class T> std::optional<Error> Failure(const Result<T>& result) {
    return result ? std::nullopt : std::optional<Error>(result.Err());
}

TEST(TextFileTest, WritesAndReadsTheSameBytes) {
    Tavrine::Test::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "run.json";
    // The length is given because a plain C string would end at the zero byte. The line ending and
    // that byte would show any text conversion.
    const std::string text("{\"a\": 1}\r\n\0tail", 14);
    ASSERT_TRUE(WriteTextFile(file, text));
    const Result<std::string> read = ReadTextFile(file);
    ASSERT_TRUE(read) << read.Err().Text();
    EXPECT_EQ(*read, text);
}

TEST(TextFileTest, EachFailureNamesTheFileAndWhy) {
    Tavrine::Test::TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() / "folder");
    struct Case {
        const char* name;
        bool write;
        const char* expected;
        const char* found;
    };
    // Reading a folder has a wording of its own, while the other reasons are the system's texts.
    // Writing does not create missing parent folders.
    const Case cases[] = {
        {"missing.json", false, "a readable file", "No such file or directory"},
        {"folder", false, "a readable file", "a folder"},
        {"no/such/folder.json", true, "a file that can be written", "No such file or directory"},
        {"folder", true, "a file that can be written", "Is a directory"},
    };
    // The path is built from the same temporary folder each time, so the error must repeat the
    // full path and not just the name.
    for (const Case& c : cases) {
        const std::filesystem::path file = folder.Path() / c.name;
        const std::optional<Error> failed =
            c.write ? Failure(WriteTextFile(file, "x")) : Failure(ReadTextFile(file));
        ASSERT_TRUE(failed) << c.name << (c.write ? " was written" : " was read");
        const Error& error = *failed;
        EXPECT_EQ(error.file, file.string());
        EXPECT_EQ(error.where, "");
        EXPECT_EQ(error.expected, c.expected) << error.Text();
        EXPECT_EQ(error.found, c.found) << error.Text();
    }
}

} // namespace
} // namespace Engine
