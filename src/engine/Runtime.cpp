#include "engine/Runtime.h"

#include "engine/scene/Guard.h"

#include <algorithm>

namespace Engine {
namespace {

std::string_view StageName(FrameStage stage) {
    switch (stage) {
    case FrameStage::Input:
        return "Input";
    case FrameStage::InputApplied:
        return "InputApplied";
    case FrameStage::FixedStep:
        return "FixedStep";
    case FrameStage::Animation:
        return "Animation";
    case FrameStage::Render:
        return "Render";
    }
    return "Stage";
}

} // namespace

Runtime::Runtime(const Options& options) : _options(options), _random(options.seed), _scenes(*this, _time) {}

Runtime::~Runtime() {
    Shutdown();
}

void Runtime::AddStage(FrameStage stage, StageHandler handler) {
    _stages.emplace_back(stage, std::move(handler));
}

void Runtime::RunStage(FrameStage stage, float deltaTime) {
    for (auto& entry : _stages)
        if (entry.first == stage)
            Guarded("Runtime", StageName(stage), [&] { entry.second(deltaTime); });
}

void Runtime::Frame(float gameDelta, float realDelta, bool render) {
    _time.Advance(gameDelta, realDelta);
    RunStage(FrameStage::Input, gameDelta);
    _input.BeginFrame();
    RunStage(FrameStage::InputApplied, gameDelta);

    _fixedAccumulator += gameDelta;
    int steps = 0;
    while (_fixedAccumulator >= _options.fixedStep && steps < _options.maxFixedSteps) {
        RunStage(FrameStage::FixedStep, _options.fixedStep);
        _fixedAccumulator -= _options.fixedStep;
        ++steps;
    }
    _fixedAccumulator = std::min<double>(_fixedAccumulator, _options.fixedStep);

    _scenes.Update();
    RunStage(FrameStage::Animation, gameDelta);
    _scenes.LateUpdate();
    _scenes.GetTweens().Update(gameDelta);
    if (render)
        RunStage(FrameStage::Render, realDelta);
    _scenes.EndOfFrame();
    ++_time.frameCount;
}

std::uint64_t Runtime::RunHeadless(float fixedDelta, double maxSeconds) {
    std::uint64_t frames = 0;
    while (!_quitRequested && (maxSeconds <= 0 || _time.time + fixedDelta * 0.5 < maxSeconds)) {
        Frame(fixedDelta, fixedDelta, false);
        ++frames;
    }
    return frames;
}

std::uint64_t Runtime::RunRealTime(const std::function<double()>& clock,
                                   const std::function<void(double)>& sleep, double maxSeconds,
                                   float maxDelta) {
    std::uint64_t frames = 0;
    double last = clock();
    while (!_quitRequested && (maxSeconds <= 0 || _time.time < maxSeconds)) {
        const double frameStart = clock();
        const float realDelta = static_cast<float>(frameStart - last);
        last = frameStart;
        Frame(std::min(realDelta, maxDelta), realDelta, true);
        ++frames;
        const double budget = 1.0 / std::max(_time.targetFrameRate, 1);
        const double spent = clock() - frameStart;
        if (spent < budget)
            sleep(budget - spent);
    }
    return frames;
}

void Runtime::Fail(Error error) {
    if (!_failure)
        _failure = std::move(error);
    RequestQuit();
}

void Runtime::NotifyFocus(bool focused) {
    _scenes.BroadcastFocus(focused);
}

void Runtime::Shutdown() {
    if (_shutDown)
        return;
    _shutDown = true;
    _scenes.BroadcastQuit();
    _scenes.UnloadAll();
}

} // namespace Engine
