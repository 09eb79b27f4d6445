/*
 * Carries a behaviour through its life and runs its routines. RefreshLife compares the object's
 * state with what has already run and calls the steps that are due; SetEnabled goes through it
 * too. Steps and routines run inside Guarded, and routines end when the object turns inactive or
 * is freed.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Guard.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Engine {
namespace {

// Takes the function by value, so that the coroutine owns it through the wait.
Routine DelayedCall(std::function<void()> call, float delay) {
    co_await WaitForSeconds(delay);
    call();
}

} // namespace

SharedObjects& Behaviour::Shared() const {
    return _object->GetScene().Shared();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    RefreshLife(_object->ActiveInHierarchy());
}

bool Behaviour::IsActiveAndEnabled() const {
    return _live;
}

std::string Behaviour::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

void Behaviour::StartRoutine(Routine routine) {
    if (!_object->ActiveInHierarchy()) {
        Log::Warning("{}: a routine cannot start on the inactive object \"{}\"", TypeName(), _object->Name());
        return;
    }
    auto owned = std::make_unique<Routine>(std::move(routine));
    // Each routine has its own allocation, so this reference survives growth of the list if the
    // routine starts others.
    Routine& started = *owned;
    _routines.push_back(std::move(owned));
    _object->GetScene().NoteRoutine(*_object);
    Guarded(*this, "routine", [&] { started.Begin(_object->GetScene().Manager().Clock()); });
}

void Behaviour::StopAllRoutines() {
    // Clearing now would destroy the routine that is making this call, so TickRoutines does it
    // afterwards.
    if (_tickingRoutines)
        _stopRoutines = true;
    else
        _routines.clear();
}

void Behaviour::Invoke(std::function<void()> call, float delay) {
    StartRoutine(DelayedCall(std::move(call), delay));
}

void Behaviour::RefreshLife(bool objectActive) {
    if (objectActive && !_awake) {
        _awake = true;
        Guarded(*this, "Awake", [&] { Awake(); });
    }
    // Awake may have changed the object's state: read it again.
    bool live = _object->ActiveInHierarchy() && _enabled;
    if (live && !_live) {
        // Set before the call, so that a SetEnabled inside OnEnable sees the new state and does
        // not run it twice.
        _live = true;
        Guarded(*this, "OnEnable", [&] { OnEnable(); });
    } else if (!live && _live) {
        _live = false;
        Guarded(*this, "OnDisable", [&] { OnDisable(); });
    }
    // Disabling only the behaviour leaves its routines running.
    if (!_object->ActiveInHierarchy())
        StopAllRoutines();
}

void Behaviour::RunDestroySteps() {
    if (_live) {
        _live = false;
        Guarded(*this, "OnDisable", [&] { OnDisable(); });
    }
    if (_awake)
        Guarded(*this, "OnDestroy", [&] { OnDestroy(); });
    StopAllRoutines();
}

void Behaviour::TickRoutines() {
    _tickingRoutines = true;
    // The size is read each time, so routines started during the pass are ticked in it too.
    for (std::size_t i = 0; i < _routines.size() && !_stopRoutines; ++i) {
        Routine& routine = *_routines[i];
        // Stays false if Tick throws, which drops the routine.
        bool keep = false;
        Guarded(*this, "routine", [&] { keep = routine.Tick(); });
        // Frees the coroutine but keeps its slot, so the indices hold until the sweep below.
        if (!keep)
            routine = Routine();
    }
    _tickingRoutines = false;
    if (std::exchange(_stopRoutines, false))
        _routines.clear();
    else
        std::erase_if(_routines, [](const std::unique_ptr<Routine>& r) { return r->Done(); });
}

} // namespace Engine
