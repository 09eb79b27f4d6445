#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;

/// An object of a scene: a name, an active flag, a physics layer, a place in a hierarchy, a
/// transform and behaviours. Created and destroyed through its scene (Scene, SceneManager).
class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    ObjectHandle Handle() const { return _handle; }
    Scene& GetScene() const { return *_scene; }
    /// True from Destroy until the object is freed at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and all its parents: only such objects update and can be seen.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    /// Physics layer. [Limit: 0 to 31]
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    SceneObject* Parent() const { return _parent; }
    const std::vector<SceneObject*>& Children() const { return _children; }
    /// Moves the object under `parent` (nullptr: a root of the parent's or its own scene); with
    /// `worldPositionStays` the world placement is kept, otherwise the local one.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const SceneObject& ancestor) const;
    /// The descendant at a path of child names separated by '/', or nullptr.
    SceneObject* Find(std::string_view path) const;
    /// Path of names from `root` (exclusive) down to this object.
    std::string PathFrom(const SceneObject& root) const;

    glm::vec3 LocalPosition() const { return _localPosition; }
    glm::quat LocalRotation() const { return _localRotation; }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    /// The world matrix, kept until this object or one of its parents moves.
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    /// Rotates a local direction into world space (scale ignored).
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    /// Local +Z, +X and +Y in world space.
    glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
    glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
    /// Turns the object so that its forward axis points at `target`.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    /// Attaches a behaviour; it wakes at once when the object is active in the hierarchy.
    template <class T, class... Args> T& AddBehaviour(Args&&... args) {
        auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *behaviour;
        Attach(std::move(behaviour));
        return ref;
    }
    template <class T> T* GetBehaviour() const {
        for (const auto& b : _behaviours)
            if (auto* t = dynamic_cast<T*>(b.get()))
                return t;
        return nullptr;
    }
    /// The first T on this object or its descendants, depth first.
    template <class T> T* GetBehaviourInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* t = GetBehaviour<T>())
            return t;
        for (SceneObject* child : _children)
            if (T* t = child->GetBehaviourInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void GetBehavioursInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy)
            return;
        for (const auto& b : _behaviours)
            if (auto* t = dynamic_cast<T*>(b.get()))
                out.push_back(t);
        for (SceneObject* child : _children)
            child->GetBehavioursInChildren(out, includeInactive);
    }
    template <class T> T* GetBehaviourInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (T* t = o->GetBehaviour<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return _behaviours; }

private:
    friend class Scene;
    friend class SceneManager;

    SceneObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Behaviour> behaviour);
    void RefreshActive(bool parentActive);
    void MoveToScene(Scene& scene);
    /// The world placement of this object and its descendants changed: recompute it when next asked.
    void MarkWorldDirty();
    void UpdateWorld() const;

    std::string _name;
    ObjectHandle _handle;
    Scene* _scene;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _building = false; ///< A template is still building this tree: it stays asleep.
    std::size_t _sceneIndex = 0;
    int _layer = 0;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    glm::vec3 _localPosition{0};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1};
    /// World matrix and rotation, valid unless _worldDirty. A dirty object's descendants are dirty too.
    mutable glm::mat4 _localToWorld{1};
    mutable glm::quat _worldRotation{1, 0, 0, 0};
    mutable bool _worldDirty = true;
    std::vector<std::unique_ptr<Behaviour>> _behaviours;
};

} // namespace Engine
