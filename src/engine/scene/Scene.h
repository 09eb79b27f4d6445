#pragma once

#include "engine/scene/SceneObject.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Runtime;
class SceneManager;

/// A loaded scene: the objects it owns and the per-scene features (physics world, navigation
/// mesh, ...) that its builder attaches. Features outlive the scene's objects.
class Scene {
public:
    Scene(SceneManager& manager, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    SceneManager& Manager() const { return _manager; }
    Runtime& GetRuntime() const;

    /// A new active object, a root of this scene or a child of `parent`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Objects that have not been freed, including those being destroyed this frame.
    std::size_t ObjectCount() const { return _liveCount; }
    std::vector<SceneObject*> Roots() const;
    /// The first root object with this name, or nullptr.
    SceneObject* FindRoot(std::string_view name) const;
    void ForEachObject(const std::function<void(SceneObject&)>& visit) const;

    template <class T, class... Args> T& AddFeature(Args&&... args) {
        auto feature = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *feature;
        _features[typeid(T)] = std::move(feature);
        return ref;
    }
    template <class T> T* Feature() const {
        auto it = _features.find(typeid(T));
        return it == _features.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class SceneObject;
    friend class SceneManager;

    void Adopt(std::unique_ptr<SceneObject> object);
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
    std::unordered_map<std::type_index, std::shared_ptr<void>> _features; ///< Declared first: freed last.
    std::vector<std::unique_ptr<SceneObject>>
        _objects; ///< Freed or moved objects leave nullptr until Compact.
    std::size_t _liveCount = 0;
};

} // namespace Engine
