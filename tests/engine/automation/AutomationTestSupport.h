#pragma once

#include "../ui/UiTestSupport.h"
#include "ecs/PipelineReady.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/Runtime.h"
#include "engine/automation/InputRecorder.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/Snapshot.h"
#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiLayoutLoader.h"
#include "engine/ui/UiWorld.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

/// A thing the small test game makes for each click on "spawn".
struct Spawned {
    int order = 0;
};
/// Made for each F3 press.
struct KeyMark {};

/// The small test game's one system: counts clicks on "spawn" and F3 presses into entities, logs
/// every UI event, and shows the count on the label "count".
class TestGameSystem : public Ecs::System {
public:
    TestGameSystem(const Input& input, UiElement& countLabel, std::vector<std::string>& log)
        : _input(input), _countLabel(countLabel), _log(log) {}
    void Run(Ecs::Systems& systems) override {
        Ecs::World& world = systems.GetWorld();
        for (const Ecs::Entity e : world.Filter<Ecs::Inc<Engine::UiPointerDownEvent>>())
            _log.push_back("down:" + world.Get<Engine::UiPointerDownEvent>(e).widgetName);
        for (const Ecs::Entity e : world.Filter<Ecs::Inc<Engine::UiClickEvent>>()) {
            const std::string& name = world.Get<Engine::UiClickEvent>(e).widgetName;
            _log.push_back("click:" + name);
            if (name == "spawn")
                world.Get<Spawned>(world.NewEntity()).order = static_cast<int>(world.Count<Spawned>());
        }
        if (_input.GetKeyDown("F3"))
            world.Get<KeyMark>(world.NewEntity());
        _countLabel.Object().GetBehaviour<UiLabel>()->text =
            "Spawned " + std::to_string(world.Count<Spawned>());
    }

private:
    const Input& _input;
    UiElement& _countLabel;
    std::vector<std::string>& _log;
};

/// Runs the pipeline in the frame's update, as a level scene's start-up behaviour does.
class PipelineBehaviour : public Behaviour {
public:
    explicit PipelineBehaviour(Ecs::Systems& systems) : _systems(systems) {}
    void Update() override { _systems.Run(); }

private:
    Ecs::Systems& _systems;
};

/// Shows the widget "late" from game time 0.5 s on.
class ShowLater : public Behaviour {
public:
    explicit ShowLater(SceneObject& target) : _target(target) {}
    void Update() override {
        if (Shared().Get<Engine::Time>().time >= 0.5)
            _target.SetActive(true);
    }

private:
    SceneObject& _target;
};

inline const char* kTestScreen = R"({
  "canvas": {"name": "TestScreen"},
  "widgets": [
    {"name": "lobby.start", "pos": [-300, 0], "size": [200, 100], "button": true},
    {"name": "spawn", "pos": [300, 0], "size": [200, 100], "button": true, "label": {"text": "SPAWN"}},
    {"name": "count", "anchor": "top", "size": [400, 80], "label": {"text": ""}},
    {"name": "hidden", "active": false, "children": [{"name": "inside", "button": true}]},
    {"name": "late", "anchor": "bottom", "pos": [0, 100], "size": [300, 100], "active": false, "button": true},
    {"name": "cover", "pos": [300, 0], "size": [260, 160], "active": false, "button": true}
  ]
})";

/// The test game in a headless runtime: input from a stand-in window (events queued for given
/// frames), an optional recorder and an optional script, the interface and the pipeline.
struct GameFixture {
    std::vector<std::string> log;
    Runtime runtime;
    Input& input = runtime.GetInput();
    UiWorld& ui = UiWorld::Install(runtime);
    Ecs::World world;
    Ecs::Systems systems{world};
    std::map<std::uint64_t, std::vector<InputEvent>> windowEvents; ///< By frame number.
    std::unique_ptr<InputRecorder> recorder;
    std::unique_ptr<ScriptRunner> runner;

    GameFixture() {
        const std::filesystem::path file = TestFile("test_screen.json");
        std::ofstream(file) << kTestScreen;
        auto layout = UiLayoutLoader::Read(file, ui);
        if (!layout)
            throw std::runtime_error(layout.Err().Text());
        UiCanvas* canvas = &UiLayoutLoader::Build(*layout, runtime.Scenes().Active());
        systems.Add<TestGameSystem>(input, *ui.Find("count"), log);
        canvas->Emitter().Attach(systems);
        EXPECT_TRUE(EcsTests::InitAllSteps(systems));
        SceneObject& startup = runtime.Scenes().CreateObject("startup");
        startup.AddBehaviour<PipelineBehaviour>(systems);
        startup.AddBehaviour<ShowLater>(ui.Find("late")->Object());
        SnapshotSources::Install(runtime).RegisterWorld(world);

        runtime.AddStage(FrameStage::Input, [this](float) {
            const auto it = windowEvents.find(runtime.GetTime().frameCount);
            if (it != windowEvents.end())
                for (const InputEvent& e : it->second)
                    input.Push(e);
            if (runner)
                runner->BeforeInput();
            if (recorder)
                recorder->BeforeInput();
        });
        runtime.AddStage(FrameStage::InputApplied, [this](float) { ui.ProcessInput(input); });
    }
    void Play(Script script) { runner = std::make_unique<ScriptRunner>(std::move(script), runtime, input); }
    /// Runs headless at 1/60 s until quit or `seconds`; then the script, if any, finishes.
    void Run(double seconds) {
        runtime.RunHeadless(1.f / 60.f, seconds);
        if (runner)
            runner->Finish();
    }
    glm::vec2 Centre(const std::string& name) {
        ui.Layout();
        UiElement* element = ui.Find(name);
        return UiWorld::CanvasOf(*element)->CentrePixel(*element);
    }
};

/// The script's failure as the run tells it; empty while it has not failed.
inline std::string FailureText(const ScriptRunner& runner) {
    return runner.Failure() ? runner.Failure()->Text() : std::string();
}

inline Script ParseOrThrow(const std::string& text) {
    Result<Script> script = Script::Parse(text, "test script");
    if (!script)
        throw std::runtime_error(script.Err().Text());
    return std::move(*script);
}

} // namespace Engine::Testing
