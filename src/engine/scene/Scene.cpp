#include "engine/scene/Scene.h"

#include "engine/scene/Guard.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

Scene::Scene(SceneManager& manager, std::string name)
    : _manager(manager), _name(std::move(name)), _shared(&manager.Shared()) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
    SceneObject& created = *object;
    Adopt(std::move(object));
    if (parent)
        created.SetParent(parent, false);
    return created;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->_scene = this;
    object->_sceneIndex = _objects.size();
    _withBehaviours.push_back(!object->_behaviours.empty());
    _objects.push_back(std::move(object));
    ++_liveCount;
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    --_liveCount;
    _withBehaviours[object._sceneIndex] = 0;
    return std::move(_objects[object._sceneIndex]);
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : _objects)
        if (object && !object->Parent())
            roots.push_back(object.get());
    return roots;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& object : _objects)
        if (object && !object->Parent() && object->Name() == name)
            return object.get();
    return nullptr;
}

void Scene::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
    for (std::size_t i = 0; i < _objects.size(); ++i)
        if (SceneObject* object = _objects[i].get())
            visit(*object);
}

template <class F> void Scene::ForEachLiveBehaviour(bool skipDestroying, F&& call) {
    // Objects and behaviours added during the pass wait for the next one.
    const std::size_t count = _objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!_withBehaviours[i])
            continue;
        SceneObject* object = _objects[i].get();
        if (!object->ActiveInHierarchy() || (skipDestroying && object->IsDestroying()))
            continue;
        const std::size_t behaviours = object->_behaviours.size();
        for (std::size_t j = 0; j < behaviours && object->ActiveInHierarchy(); ++j) {
            Behaviour& b = *object->_behaviours[j];
            if (b._live)
                call(b);
        }
    }
}

void Scene::Update() {
    ForEachLiveBehaviour(true, [](Behaviour& b) {
        if (!b._started) {
            b._started = true;
            Guarded(b, "Start", [&] { b.Start(); });
        }
        if (b._live)
            Guarded(b, "Update", [&] { b.Update(); });
    });
    const std::size_t count = _objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!_withBehaviours[i])
            continue;
        SceneObject* object = _objects[i].get();
        if (!object->ActiveInHierarchy())
            continue;
        for (std::size_t j = 0; j < object->_behaviours.size(); ++j)
            if (Behaviour& b = *object->_behaviours[j]; !b._routines.empty())
                b.TickRoutines();
    }
}

void Scene::LateUpdate() {
    ForEachLiveBehaviour(true, [](Behaviour& b) {
        if (b._started)
            Guarded(b, "LateUpdate", [&] { b.LateUpdate(); });
    });
}

void Scene::Broadcast(const std::function<void(Behaviour&)>& call) {
    ForEachLiveBehaviour(false, call);
}

void Scene::Compact() {
    if (_liveCount == _objects.size())
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (!_objects[i])
            continue;
        _objects[i]->_sceneIndex = kept;
        if (kept != i) {
            _objects[kept] = std::move(_objects[i]);
            _withBehaviours[kept] = _withBehaviours[i];
        }
        ++kept;
    }
    _objects.resize(kept);
    _withBehaviours.resize(kept);
}

void Scene::Unload() {
    for (SceneObject* root : Roots())
        _manager.Destroy(*root);
}

} // namespace Engine
