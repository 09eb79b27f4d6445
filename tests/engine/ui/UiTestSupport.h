#pragma once

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiLayoutLoader.h"
#include "engine/ui/UiWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace Engine::Testing {

/// A file of the temporary folder that no other test uses (ctest runs tests side by side).
inline std::filesystem::path TestFile(const std::string& name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(::testing::TempDir()) /
           (std::string(test->test_suite_name()) + "." + test->name() + "." + name);
}

/// A runtime with an interface world and input, stepped by hand; layouts come from JSON text.
struct UiFixture {
    Runtime runtime;
    Input& input = runtime.GetInput();
    UiWorld& ui = UiWorld::Install(runtime);

    UiFixture(glm::vec2 viewport = {1920, 1080}) {
        ui.SetViewport(viewport);
        runtime.AddStage(FrameStage::InputApplied, [this](float) { ui.ProcessInput(input); });
    }

    /// The file that layouts under test are written to.
    static std::filesystem::path LayoutFile() { return TestFile("layout_under_test.json"); }
    /// Writes `json` to the layout file and reads it as a layout.
    Result<UiLayout> Read(const std::string& json) {
        std::ofstream(LayoutFile()) << json;
        return UiLayoutLoader::Read(LayoutFile(), ui);
    }
    /// Reads `json` as a layout and builds it in the active scene.
    UiCanvas& Load(const std::string& json) {
        auto layout = Read(json);
        if (!layout)
            throw std::runtime_error(layout.Err().Text());
        UiCanvas& canvas = UiLayoutLoader::Build(*layout, runtime.Scenes().Active());
        Frame();
        return canvas;
    }
    void Frame() { runtime.Frame(1.f / 60.f, 1.f / 60.f, false); }
    UiElement& Widget(const std::string& name) {
        UiElement* element = ui.Find(name);
        if (!element)
            throw std::runtime_error("no widget " + name);
        return *element;
    }
    glm::vec2 Centre(const std::string& name) {
        UiElement& element = Widget(name);
        return UiWorld::CanvasOf(element)->CentrePixel(element);
    }
};

} // namespace Engine::Testing
