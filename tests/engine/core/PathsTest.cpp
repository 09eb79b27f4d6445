/*
 * Checks where the data folder and the log file go, that missing folders are created, and which
 * environment variable decides the default. The folder tests work below a temporary folder, while
 * the default is tested by changing the environment of the whole process.
 */
#include "engine/core/Paths.h"

#include "game/core/save/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(PathsTest, CreatesTheDataFolder) {
    const Tavrine::Test::TemporaryFolder tmp;
    Paths paths;
    // Neither "a" nor "b" exists yet, so the parent has to be created as well.
    const Status ready = paths.Init(tmp.Path() / "a" / "b", "content");
    ASSERT_TRUE(ready) << ready.Err().Text();
    EXPECT_TRUE(std::filesystem::is_directory(tmp.Path() / "a" / "b"));
    EXPECT_EQ(paths.LogFile(), paths.PersistentDataPath() / "logs" / "game.log");
}

TEST(PathsTest, AFolderThatCannotBeCreatedIsAClearError) {
    const Tavrine::Test::TemporaryFolder tmp;
    std::ofstream(tmp.Path() / "file") << "x";
    Paths paths;
    const Status ready = paths.Init(tmp.Path() / "file" / "data", "content");
    ASSERT_FALSE(ready);
    EXPECT_EQ(ready.Err().file, (tmp.Path() / "file" / "data").string());
    EXPECT_EQ(ready.Err().expected, "a data folder that can be created");
    EXPECT_FALSE(ready.Err().found.empty()) << "the system's reason";
}

TEST(PathsTest, DefaultFollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied before setenv, which may invalidate the pointer that getenv returned.
    std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(Paths::DefaultDataDir(), std::filesystem::path("/xdg/slingshot"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(Paths::DefaultDataDir(), std::filesystem::path("/home/p/.local/share/slingshot"));
    // If the variable was not set at first, the unsetenv above has already restored that state.
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

} // namespace
} // namespace Engine
