/*
 * Presses the debug button by hand and checks through its counter, the SDK and the log that the
 * debugger opens on the fifth press and that counting then starts again from zero.
 */
#include "game/services/AppLovinDebugButton.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

namespace Client::Test {
namespace {

TEST(AppLovinDebugButtonTest, EveryFifthPressOpensTheMediationDebugger) {
    ServicesFixture f;
    auto& button = f.runtime.Scenes().CreateObject("DebugButton").AddBehaviour<AppLovinDebugButton>();
    for (int press = 1; press <= 4; ++press)
        button.OnPressed();
    EXPECT_EQ(button.pressCount, 4);
    EXPECT_EQ(f.sdk->MediationDebuggerOpenCount(), 0);
    button.OnPressed();
    EXPECT_EQ(button.pressCount, 0);
    EXPECT_EQ(f.sdk->MediationDebuggerOpenCount(), 1);
    EXPECT_EQ(f.log.Count(Engine::LogLevel::Info, "ShowMediationDebugger"), 1);
    // Five more presses from zero, so the second opening comes at press 10.
    for (int press = 6; press <= 10; ++press)
        button.OnPressed();
    EXPECT_EQ(f.sdk->MediationDebuggerOpenCount(), 2);
}

} // namespace
} // namespace Client::Test
