// The bot plays the real game headless through the player's input.
#include "PlayedGame.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class AutoplayScenarioTest : public Scenario::PlayedGame {};

TEST_F(AutoplayScenarioTest, TheBotStartsPlayFromTheLobbyAndAScriptSwitchesItOnAndOff) {
    struct Case {
        const char* name;
        nlohmann::json script;
        std::string options;
        const char* state; ///< At 5 s.
    };
    const nlohmann::json atFive = {{"at", 5}, {"snapshot", "end.json"}};
    const Case cases[] = {
        {"--autoplay", {atFive}, "--autoplay", "Game"},
        {"no bot", {atFive}, "", "Lobby"},
        {"switched on", {{{"at", 1}, {"autoplay", true}}, atFive}, "", "Game"},
        {"switched off", {{{"at", 0}, {"autoplay", false}}, atFive}, "--autoplay", "Lobby"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.script, nlohmann::json::object(), 5.5, "", c.options), 0) << c.name << "\n"
                                                                                  << Output();
        EXPECT_EQ(Snapshot("end.json")["game"]["state"], c.state) << c.name;
        std::filesystem::remove_all(dir / "data");
    }
}

} // namespace
