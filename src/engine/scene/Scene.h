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
    friend class SceneObject;
    friend class SceneManager;

    void Adopt(std::unique_ptr<SceneObject> object);
    /// The object, one of this scene's, has gained its first behaviour.
    void NoteBehaviours(const SceneObject& object) { _withBehaviours[object._sceneIndex] = 1; }
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    template <class F> void ForEachLiveBehaviour(bool skipDestroying, F&& call);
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
    /// Per entry of `_objects`: 1 when that object has behaviours. The per-frame passes read these
    /// bytes and visit only such objects; most objects (bones, meshes, colliders) have none.
    std::vector<std::uint8_t> _withBehaviours;
    std::size_t _liveCount = 0;
};

} // namespace Engine
