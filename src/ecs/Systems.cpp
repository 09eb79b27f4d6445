/*
 * Drives a pipeline through three stages: steps are collected while building, `Init` moves it to
 * running, and `Destroy` ends it for good. Each pass over the systems goes through `ForEachStep`,
 * which catches whatever a step throws and hands it on while the exception is still being handled.
 * Set-up failures disable the step and are returned to the caller; failures in `Run` and `Destroy`
 * go to the error handler.
 */
#include "ecs/Systems.h"

#include "ecs/Invariant.h"

#include <exception>
#include <iostream>

namespace Ecs {

namespace {

void WriteToStderr(std::string_view systemName, std::string_view what) {
    std::cerr << "Ecs: " << systemName << " failed: " << what << '\n';
}

} // namespace

Systems::Systems(World& world) : _world(world), _errorHandler(WriteToStderr) {}

Systems::~Systems() {
    Destroy();
}

Systems& Systems::Add(std::unique_ptr<System> system) {
    if (!Invariant(system != nullptr, "Ecs::Systems::Add: the system is null")) {
        return *this;
    }
    // `typeid` of the dereferenced pointer gives the dynamic type, so the step carries the name of
    // the derived system.
    std::string name = DemangledName(typeid(*system));
    return AddStep(std::move(system), std::move(name));
}

bool Systems::AcceptsSteps(const std::string& name) const {
    if (_stage == Stage::Building) {
        return true;
    }
    Invariant(false, "Ecs::Systems: " + name + " added after Init is left out; add every step before Init");
    return false;
}

Systems& Systems::AddStep(std::unique_ptr<System> system, std::string name) {
    if (!AcceptsSteps(name)) {
        return *this;
    }
    _steps.push_back({std::move(system), std::move(name), true});
    return *this;
}

Systems& Systems::AddLastStep(std::unique_ptr<System> system, std::string name) {
    if (!AcceptsSteps(name)) {
        return *this;
    }
    // The name contains the removed type, so an equal name means that type already has its removal
    // and the new step is dropped.
    for (const Step& step : _lastSteps) {
        if (step.name == name) {
            return *this;
        }
    }
    _lastSteps.push_back({std::move(system), std::move(name), true});
    return *this;
}

std::string StepFailure::Text() const {
    return step + " is disabled: " + what;
}

std::vector<StepFailure> Systems::Init() {
    if (!Invariant(_stage == Stage::Building, "Ecs::Systems::Init: the pipeline was already initialised")) {
        return {};
    }
    // Leaving `Building` before any system is called makes `AcceptsSteps` refuse a step added from
    // within `Inject` or `Init`, which would otherwise grow the vector being iterated.
    _stage = Stage::Running;
    // A step whose shared objects or initialisation failed cannot run: it is left out from then on.
    std::vector<StepFailure> failures;
    const auto disable = [&](Step& step) { failures.push_back(SetUpFailure(step)); };
    ForEachStep([&](System& system) { system.Inject(_shared); }, disable);
    // A step disabled by the `Inject` pass is skipped here, and later by `Run` and `Destroy` too.
    ForEachStep([&](System& system) { system.Init(*this); }, disable);
    return failures;
}

void Systems::Run() {
    if (_stage != Stage::Running) {
        Invariant(false, _stage == Stage::Building ? "Ecs::Systems::Run: Init has not run"
                                                   : "Ecs::Systems::Run: the pipeline was destroyed");
        return;
    }
    // A failure here leaves `ready` set, so the step is tried again in the next run.
    ForEachStep([&](System& system) { system.Run(*this); }, [&](const Step& step) { ReportFailure(step); });
}

void Systems::Destroy() {
    if (_stage != Stage::Running) {
        return;
    }
    // Set before the calls, so that a system calling `Destroy` again returns at once.
    _stage = Stage::Destroyed;
    ForEachStep([&](System& system) { system.Destroy(*this); },
                [&](const Step& step) { ReportFailure(step); });
}

void Systems::SetErrorHandler(ErrorHandler handler) {
    _errorHandler = handler ? std::move(handler) : ErrorHandler(WriteToStderr);
}

template <class F, class H> void Systems::ForEachStep(F&& call, H&& onFailure) {
    for (std::vector<Step>* steps : {&_steps, &_lastSteps}) {
        for (Step& step : *steps) {
            if (!step.ready) {
                continue;
            }
            try {
                call(*step.system);
            } catch (...) {
                // Must stay inside the catch block: both failure handlers use a bare `throw;` to
                // get the current exception back, which without one would terminate the program.
                onFailure(step);
            }
        }
    }
}

StepFailure Systems::SetUpFailure(Step& step) {
    step.ready = false;
    try {
        // `MissingShared` is caught ahead of its base `std::exception`; in the other order the
        // missing type would be lost.
        throw;
    } catch (const MissingShared& missing) {
        return {step.name, missing.TypeName(), missing.what()};
    } catch (const std::exception& error) {
        return {step.name, "", error.what()};
    } catch (...) {
        return {step.name, "", "an exception that is not a std::exception"};
    }
}

void Systems::ReportFailure(const Step& step) {
    try {
        throw;
    } catch (const std::exception& error) {
        _errorHandler(step.name, error.what());
    } catch (...) {
        _errorHandler(step.name, "an exception that is not a std::exception");
    }
}

} // namespace Ecs
