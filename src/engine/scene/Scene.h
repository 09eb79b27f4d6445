#pragma once

#include "engine/core/SharedObjects.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneManager;

/// A loaded scene: the objects it owns and its shared objects: its own features (physics world,
/// navigation mesh, ...), then the run's (clock, scenes, modules). Its features outlive its objects.
class Scene {
public:
    Scene(SceneManager& manager, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    SceneManager& Manager() const { return _manager; }
    /// This scene's features, on the run's shared objects.
    SharedObjects& Shared() const { return _shared; }

    /// A new active object, a root of this scene or a child of `parent`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Objects that have not been freed, including those being destroyed this frame.
    std::size_t ObjectCount() const { return _liveCount; }
    std::vector<SceneObject*> Roots() const;
    /// The first root object with this name, or nullptr.
    SceneObject* FindRoot(std::string_view name) const;
    void ForEachObject(const std::function<void(SceneObject&)>& visit) const;

private:
    friend class Behaviour;
    friend class SceneObject;
    friend class SceneManager;

    /// The passes of a frame that an object may need, one bit each of `_passes`.
    enum Pass : std::uint8_t {
        AnyPass = 1,     ///< The object has behaviours (broadcasts).
        UpdatePass = 2,  ///< Some behaviour may start or update.
        LatePass = 4,    ///< Some behaviour may late-update.
        RoutinePass = 8, ///< Some behaviour may have routines.
        AllPasses = AnyPass | UpdatePass | LatePass | RoutinePass,
    };

    void Adopt(std::unique_ptr<SceneObject> object);
    /// The object, one of this scene's, has gained a behaviour or become active: every pass visits it.
    void Revisit(const SceneObject& object) { _passes[object._sceneIndex] = AllPasses; }
    /// A behaviour of the object, one of this scene's, has started a routine.
    void NoteRoutine(const SceneObject& object) { _passes[object._sceneIndex] |= RoutinePass; }
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    /// Calls `call` on the live behaviours of the active objects that may need `pass`. An inactive
    /// object, or one whose behaviours all answer false to `stillNeeds`, leaves the pass until it is
    /// revisited.
    template <class F, class Needs>
    void ForEachLiveBehaviour(Pass pass, bool skipDestroying, F&& call, Needs&& stillNeeds);
    /// Takes the object at `index` out of `pass` when none of its behaviours `needs` it.
    template <class Needs>
    void LeavePassUnlessNeeded(std::size_t index, const SceneObject& object, Pass pass, Needs&& needs);
    void Update();
    void LateUpdate();
    void Broadcast(const std::function<void(Behaviour&)>& call);
    void Compact();
    /// Disables and destroys every object (scene unload).
    void Unload();

    SceneManager& _manager;
    std::string _name;
    mutable SharedObjects _shared; ///< Declared first: freed last.
    std::vector<std::unique_ptr<SceneObject>>
        _objects; ///< Freed or moved objects leave nullptr until Compact.
    /// Per entry of `_objects`: the `Pass` bits of that object, 0 for a freed or moved one. The
    /// per-frame passes read these bytes and visit only the objects they name: most objects (bones,
    /// meshes, colliders) have no behaviours, most behaviours neither update nor run routines, and
    /// hidden screens are inactive.
    std::vector<std::uint8_t> _passes;
    std::size_t _liveCount = 0;
};

} // namespace Engine
