/*
 * Runs the engine frame by frame: a run loop calls Frame, which advances the clock and then
 * interleaves the stage handlers with the scene callbacks in one fixed order. Handlers wait in one
 * list per stage, and the real time left over between fixed steps is carried in an accumulator. A
 * quit request is read only between frames, so a frame that has begun runs to its end.
 */
#include "engine/Runtime.h"

#include "ecs/Invariant.h"
#include "engine/core/Log.h"
#include "engine/scene/Guard.h"

#include <algorithm>

namespace Engine {
namespace {

std::string_view StageName(FrameStage stage) {
    switch (stage) {
    case FrameStage::Input:
        return "Input";
    case FrameStage::ScriptedInput:
        return "ScriptedInput";
    case FrameStage::Services:
        return "Services";
    case FrameStage::InputApplied:
        return "InputApplied";
    case FrameStage::FixedStep:
        return "FixedStep";
    case FrameStage::Crowd:
        return "Crowd";
    case FrameStage::Animation:
        return "Animation";
    case FrameStage::Render:
        return "Render";
    case FrameStage::Interface:
        return "Interface";
    case FrameStage::Capture:
        return "Capture";
    case FrameStage::Present:
        return "Present";
    }
    return "Stage";
}

} // namespace

// The scenes receive references to the shared objects and the clock, so both must be declared
// before them. The reporter captures nothing and so does not depend on this runtime's lifetime.
Runtime::Runtime(const Options& options) : _options(options), _random(options.seed), _scenes(_shared, _time) {
    _shared.Provide(_time);
    _shared.Provide(_random);
    _shared.Provide(_paths);
    _shared.Provide(_input);
    _shared.Provide(_control);
    _shared.Provide(_scenes);
    Ecs::SetInvariantReporter([](std::string_view text) { Log::Error(text); });
}

Runtime::~Runtime() {
    Shutdown();
}

void Runtime::AddStage(FrameStage stage, StageHandler handler) {
    // The array is sized from Present, so a new stage must be placed before it in the enum to get
    // a list.
    _stages[static_cast<std::size_t>(stage)].push_back(std::move(handler));
}

void Runtime::RunStage(FrameStage stage, float deltaTime) {
    // A handler must not add to the stage being run: push_back may reallocate the list under this
    // loop.
    for (StageHandler& handler : _stages[static_cast<std::size_t>(stage)])
        Guarded("Runtime", StageName(stage), [&] { handler(deltaTime); });
}

void Runtime::Frame(float gameDelta, float realDelta, bool render) {
    _time.Advance(gameDelta, realDelta);
    for (FrameStage stage : {FrameStage::Input, FrameStage::ScriptedInput, FrameStage::Services})
        RunStage(stage, gameDelta);
    // Comes after the three stages above, so that events they queue count in this same frame.
    _input.BeginFrame();
    RunStage(FrameStage::InputApplied, gameDelta);

    _fixedAccumulator += gameDelta;
    int steps = 0;
    // With steps of 0.02 s, a frame of 0.05 s runs two and carries about 0.01 s over.
    while (_fixedAccumulator >= _options.fixedStep && steps < _options.maxFixedSteps) {
        RunStage(FrameStage::FixedStep, _options.fixedStep);
        _fixedAccumulator -= _options.fixedStep;
        ++steps;
    }
    // Drops the backlog once the cap is hit: 0.5 s runs 8 steps of 0.02, and the 0.34 s left is
    // cut to 0.02.
    _fixedAccumulator = std::min<double>(_fixedAccumulator, _options.fixedStep);

    _scenes.Update();
    RunStage(FrameStage::Crowd, gameDelta);
    RunStage(FrameStage::Animation, gameDelta);
    _scenes.LateUpdate();
    _scenes.GetTweens().Update(gameDelta);
    if (render)
        for (FrameStage stage :
             {FrameStage::Render, FrameStage::Interface, FrameStage::Capture, FrameStage::Present})
            RunStage(stage, realDelta);
    _scenes.EndOfFrame();
    ++_time.frameCount;
}

std::uint64_t Runtime::RunFixed(float fixedDelta, double maxSeconds, bool render) {
    std::uint64_t frames = 0;
    // Half a step of tolerance absorbs rounding: for 1 s at 0.02, a clock at 0.9999 after 50
    // frames stops instead of running a 51st.
    while (!QuitRequested() && (maxSeconds <= 0 || _time.time + fixedDelta * 0.5 < maxSeconds)) {
        Frame(fixedDelta, fixedDelta, render);
        ++frames;
    }
    return frames;
}

std::uint64_t Runtime::RunRealTime(const std::function<double()>& clock,
                                   const std::function<void(double)>& sleep, double maxSeconds,
                                   float maxDelta) {
    std::uint64_t frames = 0;
    double last = clock();
    while (!QuitRequested() && (maxSeconds <= 0 || _time.time < maxSeconds)) {
        // Measured from start to start, so the delta includes the previous frame's sleep.
        const double frameStart = clock();
        const float realDelta = static_cast<float>(frameStart - last);
        last = frameStart;
        Frame(std::min(realDelta, maxDelta), realDelta, true);
        ++frames;
        // The floor of 1 avoids dividing by zero; at 60 the budget is about 16.7 ms, so a 10 ms
        // frame sleeps 6.7.
        const double budget = 1.0 / std::max(_time.targetFrameRate, 1);
        const double spent = clock() - frameStart;
        if (spent < budget)
            sleep(budget - spent);
    }
    return frames;
}

void Runtime::NotifyFocus(bool focused) {
    _scenes.BroadcastFocus(focused);
}

void Runtime::Shutdown() {
    if (_shutDown)
        return;
    // Set before the broadcast, so a quit callback that calls Shutdown again returns at once.
    _shutDown = true;
    _scenes.BroadcastQuit();
    _scenes.UnloadAll();
}

} // namespace Engine
