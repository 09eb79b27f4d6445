/*
 * Owns a scene's objects and drives their behaviours through the update, routine, late-update and
 * broadcast passes. `_objects` and `_passes` are parallel and tied to each object by its
 * `_sceneIndex`, so Adopt, Release and Compact must keep all three in step. Release leaves an
 * empty slot, which keeps the other indexes valid while a pass is running; Compact closes the gaps
 * once the manager has freed the destroyed objects. Passes clear bits they find useless, and
 * Revisit or NoteRoutine sets them again.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Guard.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace Engine {

Scene::Scene(SceneManager& manager, std::string name)
    : _manager(manager), _name(std::move(name)), _shared(&manager.Shared()) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
    SceneObject& created = *object;
    Adopt(std::move(object));
    // The object needs its slot first: under a parent in another scene, SetParent moves it there
    // at once, releasing it by that slot. Passing false keeps the local transform as it is, now
    // relative to the parent.
    if (parent)
        created.SetParent(parent, false);
    return created;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->_scene = this;
    object->_sceneIndex = _objects.size();
    // An object that arrives with behaviours gets every bit, whatever it had in its old scene; a
    // pass with no use for it drops it on its first visit.
    _passes.push_back(object->_behaviours.empty() ? 0 : AllPasses);
    _objects.push_back(std::move(object));
    ++_liveCount;
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    --_liveCount;
    _passes[object._sceneIndex] = 0;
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
    // Indexed, with the size read again each turn, because `visit` may create objects and so
    // reallocate the vector; those are visited too.
    for (std::size_t i = 0; i < _objects.size(); ++i)
        if (SceneObject* object = _objects[i].get())
            visit(*object);
}

template <class F, class Needs>
void Scene::ForEachLiveBehaviour(Pass pass, bool skipDestroying, F&& call, Needs&& stillNeeds) {
    // Objects and behaviours added during the pass wait for the next one.
    const std::size_t count = _objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!(_passes[i] & pass))
            continue;
        // A set bit implies a filled slot, since Release zeroes the byte as it empties the slot,
        // so no null test is needed.
        SceneObject* object = _objects[i].get();
        if (!object->ActiveInHierarchy()) {
            _passes[i] &= ~pass;
            continue;
        }
        if (skipDestroying && object->IsDestroying())
            continue;
        const std::size_t behaviours = object->_behaviours.size();
        // A call may deactivate the object, so its state is asked again before each behaviour.
        for (std::size_t j = 0; j < behaviours && object->ActiveInHierarchy(); ++j) {
            Behaviour& b = *object->_behaviours[j];
            if (b._live)
                call(b);
        }
        LeavePassUnlessNeeded(i, *object, pass, stillNeeds);
    }
}

template <class Needs>
void Scene::LeavePassUnlessNeeded(std::size_t index, const SceneObject& object, Pass pass, Needs&& needs) {
    // Read after the pass's calls, which may have attached behaviours, started routines or moved the
    // object away (its bits are then 0 already).
    if (std::none_of(object._behaviours.begin(), object._behaviours.end(),
                     [&](const std::unique_ptr<Behaviour>& b) { return needs(*b); }))
        _passes[index] &= ~pass;
}

void Scene::Update() {
    ForEachLiveBehaviour(
        UpdatePass, true,
        [](Behaviour& b) {
            if (!b._started) {
                // Set before the call, so a Start that throws is not run again.
                b._started = true;
                Guarded(b, "Start", [&] { b.Start(); });
            }
            // Start may have ended the behaviour's live state, so it is tested again.
            if (b._live && b._updates)
                Guarded(b, "Update", [&] { b.Update(); });
        },
        [](const Behaviour& b) { return b._updates; });
    // Routines tick on every behaviour of an active object, enabled or not.
    const std::size_t count = _objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!(_passes[i] & RoutinePass))
            continue;
        SceneObject* object = _objects[i].get();
        if (!object->ActiveInHierarchy()) {
            _passes[i] &= ~RoutinePass; // its routines were stopped when it went inactive
            continue;
        }
        for (std::size_t j = 0; j < object->_behaviours.size(); ++j)
            if (Behaviour& b = *object->_behaviours[j]; !b._routines.empty())
                b.TickRoutines();
        LeavePassUnlessNeeded(i, *object, RoutinePass,
                              [](const Behaviour& b) { return !b._routines.empty(); });
    }
}

void Scene::LateUpdate() {
    ForEachLiveBehaviour(
        LatePass, true,
        [](Behaviour& b) {
            // A behaviour attached after this frame's update pass has not started yet and must not
            // late-update before its Start.
            if (b._started && b._lateUpdates)
                Guarded(b, "LateUpdate", [&] { b.LateUpdate(); });
        },
        [](const Behaviour& b) { return b._lateUpdates; });
}

void Scene::Broadcast(const std::function<void(Behaviour&)>& call) {
    ForEachLiveBehaviour(AnyPass, false, call, [](const Behaviour&) { return true; });
}

void Scene::Compact() {
    if (_liveCount == _objects.size())
        return;
    std::size_t kept = 0;
    // With slots A, empty, B: A stays at 0, B moves to 1 together with its bits, and both vectors
    // shrink to 2.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (!_objects[i])
            continue;
        _objects[i]->_sceneIndex = kept;
        if (kept != i) {
            _objects[kept] = std::move(_objects[i]);
            _passes[kept] = _passes[i];
        }
        ++kept;
    }
    _objects.resize(kept);
    _passes.resize(kept);
}

void Scene::Unload() {
    // Destroy marks the whole tree and queues its root; the memory goes when the manager's
    // FreeDestroyed runs.
    for (SceneObject* root : Roots())
        _manager.Destroy(*root);
}

} // namespace Engine
