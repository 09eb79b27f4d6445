/*
 * Opens the display without a window, once with the real content and once with a broken materials
 * file. In the first test the order matters: opening comes first, then the scene is registered and
 * loaded, and only then do frames run. The second stops at opening, which must hand on the file
 * and the JSON path of the fault.
 */
#include "engine/display/Display.h"

#include "engine/Runtime.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedCharacterRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(DisplayTest, HeadlessRunsTheSameFrameWithTheNullRenderer) {
    Runtime runtime;
    Display display;
    DisplayOptions options;
    options.headless = true;
    const Status opened = display.Open(runtime, options, SLINGSHOT_CONTENT_DIR);
    ASSERT_TRUE(opened) << opened.Err().Text();
    // Headless means no window, but there is still a render world for the scene's objects.
    EXPECT_EQ(display.GetWindow(), nullptr);
    ASSERT_NE(display.World(), nullptr);
    // The function fills the scene when it is loaded by name, so it has to be registered before
    // LoadScene.
    runtime.Scenes().Register("One", [](Scene& scene) {
        scene.CreateObject("Soldier").AddBehaviour<SkinnedCharacterRenderer>("soldier");
    });
    runtime.Scenes().LoadScene("One");
    // Half a second in steps of 0.1 makes exactly five frames.
    EXPECT_EQ(display.Run(0.5, 0.1f), 5u);
    // Characters get their bones headless too: game code parents arrows to them.
    SceneObject* soldier = runtime.Scenes().Active().FindRoot("Soldier");
    ASSERT_NE(soldier, nullptr);
    EXPECT_NE(soldier->GetBehaviour<SkinnedCharacterRenderer>()->Bone("Hips"), nullptr);
    display.Close();
}

TEST(DisplayTest, BrokenRenderContentIsReportedWithItsFile) {
    const Tavrine::Test::TemporaryFolder temporary;
    const std::filesystem::path& folder = temporary.Path();
    std::filesystem::create_directories(folder / "render");
    // A word stands where the colour's value belongs. The temporary stream closes the file before
    // Open reads it.
    std::ofstream(folder / "render" / "materials.json") << R"({"materials": {"a": {"color": "blue"}}})";
    Runtime runtime;
    Display display;
    DisplayOptions options;
    options.headless = true;
    const Status opened = display.Open(runtime, options, folder);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.Err().file.find("materials.json"), std::string::npos) << opened.Err().Text();
    // The path leads through the material's name "a" down to the member at fault.
    EXPECT_EQ(opened.Err().where, "/materials/a/color") << opened.Err().Text();
}

} // namespace
} // namespace Engine
