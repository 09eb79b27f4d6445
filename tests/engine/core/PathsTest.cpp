#include "engine/core/Paths.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace Engine {
namespace {

struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("slingshot-paths-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { std::filesystem::remove_all(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(PathsTest, CreatesTheDataFolder) {
    TempDir tmp;
    Paths paths;
    const Status ready = paths.Init(tmp.path / "a" / "b", "content");
    ASSERT_TRUE(ready) << ready.Err().Text();
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path / "a" / "b"));
    EXPECT_EQ(paths.LogFile(), paths.PersistentDataPath() / "logs" / "game.log");
}

TEST(PathsTest, AFolderThatCannotBeCreatedIsAClearError) {
    TempDir tmp;
    std::filesystem::create_directories(tmp.path);
    std::ofstream(tmp.path / "file") << "x";
    Paths paths;
    const Status ready = paths.Init(tmp.path / "file" / "data", "content");
    ASSERT_FALSE(ready);
    EXPECT_EQ(ready.Err().file, (tmp.path / "file" / "data").string());
    EXPECT_EQ(ready.Err().expected, "a data folder that can be created");
    EXPECT_FALSE(ready.Err().found.empty()) << "the system's reason";
}

TEST(PathsTest, DefaultFollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(Paths::DefaultDataDir(), std::filesystem::path("/xdg/slingshot"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(Paths::DefaultDataDir(), std::filesystem::path("/home/p/.local/share/slingshot"));
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

} // namespace
} // namespace Engine
