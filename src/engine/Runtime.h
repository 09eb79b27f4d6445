#pragma once

#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Result.h"
#include "engine/core/RunControl.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Engine {

/// Where a module plugs into the frame, in frame order (see Runtime::Frame). Handlers run by stage and,
/// within a stage, in the order they were added: the frame's order never depends on the order in which
/// modules were installed.
enum class FrameStage {
    Input,         ///< the window's events are queued into the input
    ScriptedInput, ///< the scripted input of this frame and the recorder; after the window's events
    Services,      ///< the advertising SDK, the outside services and the audio catch up with real time
    InputApplied,  ///< the frame's input has taken effect: the interface hands presses to its widgets
    FixedStep,     ///< one fixed step (physics); called as many times as the elapsed game time needs
    Crowd,         ///< after the behaviours' update: the navigation crowd moves its agents
    Animation,     ///< sample animators at the agents' new places, fire their events
    Render,        ///< draw the world (this stage and the next three are not called headless)
    Interface,     ///< draw the interface over the world
    Capture,       ///< read the frame drawn (screenshots) before it is shown
    Present,       ///< show the frame
};

/// The engine: time, randomness, paths, scenes, and the frame that ties them together. Its shared
/// objects (`Shared`) hold the clock, the random generator, the paths, the input, the scenes, the run
/// control and every module installed; behaviours reach them through their scene's shared objects.
class Runtime {
public:
    struct Options {
        float fixedStep = 0.02f; ///< Seconds per fixed step. [Limit: > 0]
        int maxFixedSteps = 8;   ///< Cap of fixed steps in one frame; the rest of a long frame is dropped.
        std::uint32_t seed = 1;  ///< Seed of the random generator.
    };
    using StageHandler = std::function<void(float deltaTime)>;

    explicit Runtime(const Options& options);
    Runtime() : Runtime(Options{}) {}
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Time& GetTime() { return _time; }
    Random& GetRandom() { return _random; }
    Paths& GetPaths() { return _paths; }
    SceneManager& Scenes() { return _scenes; }
    /// The player's input; its queued events take effect right after the Input stage of a frame.
    Input& GetInput() { return _input; }
    const Options& GetOptions() const { return _options; }
    /// The objects shared by the whole run; modules install themselves here.
    SharedObjects& Shared() { return _shared; }

    /// Adds a handler to a stage; handlers of a stage run in the order they were added.
    void AddStage(FrameStage stage, StageHandler handler);

    /// One frame: input, fixed steps, update, crowd and animation, late update and tweens, render, end
    /// of frame.
    void Frame(float gameDelta, float realDelta, bool render);
    /// Runs frames of `fixedDelta` (game and real time alike), drawn when `render`, as fast as they go,
    /// until quit or `maxSeconds` of game time (0: no limit); returns the number of frames run.
    std::uint64_t RunFixed(float fixedDelta, double maxSeconds, bool render);
    std::uint64_t RunHeadless(float fixedDelta, double maxSeconds) {
        return RunFixed(fixedDelta, maxSeconds, false);
    }
    /// Runs frames on real time from `clock` (seconds), capped at Time::targetFrameRate by
    /// `sleep`, until quit or `maxSeconds` of game time (0: no limit); a frame longer than
    /// `maxDelta` counts as `maxDelta` of game time. Returns the number of frames run.
    std::uint64_t RunRealTime(const std::function<double()>& clock, const std::function<void(double)>& sleep,
                              double maxSeconds, float maxDelta = 0.1f);

    void RequestQuit() { _control.RequestQuit(); }
    bool QuitRequested() const { return _control.QuitRequested(); }
    /// The game cannot go on: see RunControl::Fail.
    void Fail(Error error) { _control.Fail(std::move(error)); }
    /// The failure that stopped the run, if one did.
    const std::optional<Error>& Failure() const { return _control.Failure(); }
    /// The application gained or lost focus (a phone going to the background loses it).
    void NotifyFocus(bool focused);
    /// The application quits: quit callbacks, then every scene is unloaded. Runs once.
    void Shutdown();

private:
    void RunStage(FrameStage stage, float deltaTime);

    Options _options;
    Time _time;
    Random _random;
    Paths _paths;
    Input _input;
    RunControl _control;
    SharedObjects _shared; ///< After what it provides, before the scenes: modules outlive every scene.
    std::array<std::vector<StageHandler>, static_cast<std::size_t>(FrameStage::Present) + 1> _stages;
    SceneManager _scenes; ///< Declared last: scenes may reach the rest while they unload.
    double _fixedAccumulator = 0;
    bool _shutDown = false;
};

} // namespace Engine
