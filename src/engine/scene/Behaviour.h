#pragma once

#include "engine/core/SharedObjects.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

/// A piece of behaviour attached to a scene object. The engine calls the lifecycle steps:
/// Awake once when the object is first active, OnEnable/OnDisable when it becomes active and
/// enabled or stops being so, Start once before its first Update, Update every frame, LateUpdate
/// after the frame's animation, OnDestroy when its object is freed. An exception escaping a step
/// is logged at error level and the frame goes on.
class Behaviour {
public:
    virtual ~Behaviour() = default;

    SceneObject& Object() const { return *_object; }
    /// The shared objects of the object's scene: its features, then the run's clock, random
    /// generator, scenes and modules.
    SharedObjects& Shared() const;
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    /// Readable type name for the log.
    std::string TypeName() const;

    /// Starts a routine at once; it runs to its first wait now and goes on while the object is active.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    /// Calls `call` after `delay` seconds of game time.
    void Invoke(std::function<void()> call, float delay);
    std::size_t RoutineCount() const { return _routines.size(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// The defaults do nothing and mark the behaviour as one that never updates (or late-updates), so
    /// that the frame's passes leave it out from then on. An override need not call them.
    virtual void Update() { _updates = false; }
    virtual void LateUpdate() { _lateUpdates = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    /// The object's layer changed (colliders follow it).
    virtual void OnLayerChanged() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class SceneManager;

    /// Runs the wake, enable and disable steps that the object's state now calls for.
    void RefreshLife(bool objectActive);
    /// Runs the routines of a behaviour that has some.
    void TickRoutines();
    /// The object is being freed: OnDisable if enabled, OnDestroy if it ever woke.
    void RunDestroySteps();

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _live = false; ///< OnEnable has run and OnDisable has not.
    bool _tickingRoutines = false;
    bool _stopRoutines = false;
    bool _updates = true;     ///< False once the default Update ran: the type does not override it.
    bool _lateUpdates = true; ///< False once the default LateUpdate ran.
    std::vector<std::unique_ptr<Routine>> _routines;
};

} // namespace Engine
