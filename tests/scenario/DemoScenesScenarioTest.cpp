// The demonstration scenes open from the command line of the real executable, headless.
#include "game/core/save/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

// Opens a scene by name in a headless run of 0.6 s and gathers what the run leaves behind into one
// value: exit status, console output, game log and a snapshot taken at 0.5 s. RunScene writes the
// script, runs the binary through the shell and reads the files once it has ended. The
// parameterized test expects a known scene to open with no error in the log, and the last test
// expects an unknown name to be refused.
struct DemoRun {
    int status = -1;
    std::string output;
    std::string log;
    nlohmann::json snapshot;
};

std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

DemoRun RunScene(const std::filesystem::path& dir, const std::string& scene) {
    const std::filesystem::path snapshot = dir / "snapshot.json";
    // The outer braces make an array holding one step object. The temporary stream closes at the
    // end of the statement, so the script is complete before the game reads it.
    std::ofstream(dir / "script.json")
        << nlohmann::json{{{"at", 0.5}, {"snapshot", snapshot.string()}}}.dump();
    std::ostringstream command;
    // Streaming a filesystem path puts quotes round it, so a folder with spaces stays one shell
    // argument. The "2>&1" must follow the redirection to out.txt, or errors would not reach that
    // file.
    command << SLINGSHOT_BINARY << " --headless --seed 3 --max-seconds 0.6 --data-dir " << dir / "data"
            << " --script " << dir / "script.json"
            << " --scene " << scene << " > " << dir / "out.txt"
            << " 2>&1";
    const int status = std::system(command.str().c_str());
    // std::system returns a wait status, not the exit code. A run ended by a signal becomes -1,
    // which matches neither expected status, 0 or 2.
    DemoRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                Text(dir / "out.txt"),
                Text(dir / "data" / "logs" / "game.log"),
                {}};
    // Without a snapshot file the member stays null; parsing the empty text would throw and hide
    // the status and output.
    if (std::filesystem::exists(snapshot))
        run.snapshot = nlohmann::json::parse(Text(snapshot));
    return run;
}

// The snapshot must be an object with "widgets", since reading a const JSON value does not add a
// missing key.
bool HasWidget(const nlohmann::json& snapshot, const std::string& name) {
    for (const auto& widget : snapshot["widgets"])
        if (widget["name"] == name)
            return true;
    return false;
}

struct DemoCase {
    std::string scene;
    std::string widget; ///< a widget the scene shows, or empty
};

// GoogleTest finds this overload through the parameter's type and prints the scene's name for a
// failing case instead of raw bytes.
void PrintTo(const DemoCase& demo, std::ostream* out) {
    *out << demo.scene;
}

class DemoScenesScenarioTest : public ::testing::TestWithParam<DemoCase> {};

TEST_P(DemoScenesScenarioTest, OpensByNameWithoutAnError) {
    Tavrine::Test::TemporaryFolder folder;
    const DemoRun run = RunScene(folder.Path(), GetParam().scene);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.snapshot["scene"], GetParam().scene);
    // The log is searched as well because an error written there need not change the exit status.
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
    if (!GetParam().widget.empty()) {
        EXPECT_TRUE(HasWidget(run.snapshot, GetParam().widget)) << run.snapshot.dump(1);
    }
}

// The lambda uses the scene as the test's name, so scenes here must be unique and hold only
// characters GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Scenes, DemoScenesScenarioTest,
                         ::testing::Values(DemoCase{"RenderDemo", ""}, DemoCase{"RenderDemoCloseUp", ""},
                                           DemoCase{"AnimationDemo", ""}, DemoCase{"AdsDemo", ""},
                                           DemoCase{"WidgetTest", "upgrade.units"}),
                         [](const auto& info) { return info.param.scene; });

TEST(DemoScenesScenario, AnUnknownSceneIsRefusedByName) {
    Tavrine::Test::TemporaryFolder folder;
    const DemoRun run = RunScene(folder.Path(), "NoSuchDemo");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("--scene: expected the name of a scene (found \"NoSuchDemo\")"),
              std::string::npos)
        << run.output;
}

} // namespace
