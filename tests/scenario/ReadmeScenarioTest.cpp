// The README's automation example, run as a new user would run it.
#include "RunGame.h"
#include "game/core/save/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

/// The first indented JSON block of the README's "## Automation" section.
std::string AutomationExample() {
    const std::string readme =
        Scenario::ReadText(std::filesystem::path(SLINGSHOT_TEST_DIR) / ".." / "README.md");
    const std::size_t section = readme.find("## Automation");
    // A search that starts from npos finds nothing, so a missing heading or bracket carries
    // through to the single check below. The four spaces match the block's own outer brackets, not
    // ones indented deeper.
    const std::size_t begin = readme.find("\n    [\n", section);
    const std::size_t end = readme.find("\n    ]\n", begin);
    if (section == std::string::npos || begin == std::string::npos || end == std::string::npos)
        return "";
    // The closing match is seven characters long, so starting at begin + 1 with this length drops
    // the leading newline and keeps the one after the bracket.
    return readme.substr(begin + 1, end + 6 - begin);
}

TEST(ReadmeScenarioTest, TheAutomationExampleRunsThrough) {
    const std::string example = AutomationExample();
    ASSERT_FALSE(example.empty()) << "the README has no example script under \"## Automation\"";
    Tavrine::Test::TemporaryFolder folder;
    std::ofstream(folder.Path() / "example.json") << example;
    const Scenario::Ran ran = Scenario::RunSlingshot(
        folder.Path(), "--headless --data-dir data --script example.json --max-seconds 60");
    ASSERT_EQ(ran.status, 0) << ran.output;
    // These two names come from the README example itself, so renaming its snapshots there means
    // changing them here too.
    const nlohmann::json lobby = nlohmann::json::parse(Scenario::ReadText(folder.Path() / "lobby.json"));
    const nlohmann::json restarted =
        nlohmann::json::parse(Scenario::ReadText(folder.Path() / "after-restart.json"));
    // A path that is absent yields the empty default, so the comparison fails with the dump
    // instead of throwing.
    const nlohmann::json::json_pointer state("/game/state");
    EXPECT_EQ(restarted.value(state, ""), "Lobby") << restarted.dump();
    EXPECT_GT(restarted["time"].get<double>(), lobby["time"].get<double>() + 1) << "the level was played";
}

} // namespace
