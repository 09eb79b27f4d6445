/*
 * Keeps a persistent and an active scene and puts off whatever would pull objects away in
 * mid-frame. Destroy marks a tree and queues its root's handle, and LoadScene stores a name;
 * EndOfFrame then frees the queue and after that swaps the active scene if a load is pending.
 * Frame steps and broadcasts go to the persistent scene before the active one. UnloadAll empties
 * both scenes and leaves their pointers null.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Guard.h"

namespace Engine {
namespace {

constexpr int maxDestroyRounds = 16; // OnDestroy may destroy more objects; bound the cascade

// Lists parents before their children, so walking the list backwards meets children first;
// FreeDestroyed relies on this.
void ListSubtree(SceneObject& object, std::vector<SceneObject*>& subtree) {
    subtree.push_back(&object);
    for (SceneObject* child : object.Children())
        ListSubtree(*child, subtree);
}

} // namespace

// Each Scene calls Shared() on this half-built manager, so `_shared` must stay declared ahead of
// the two scenes.
SceneManager::SceneManager(SharedObjects& shared, const Time& clock)
    : _shared(shared), _clock(clock), _persistent(std::make_unique<Scene>(*this, "DontDestroyOnLoad")),
      _active(std::make_unique<Scene>(*this, "")) {}

SceneManager::~SceneManager() {
    UnloadAll();
}

void SceneManager::Register(std::string name, Builder builder) {
    _builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return _builders.find(name) != _builders.end();
}

bool SceneManager::LoadScene(std::string_view name) {
    // Checked here so that CarryOutLoad can look the builder up without a test: builders are added
    // or replaced but not removed.
    if (!IsRegistered(name)) {
        Log::Error("SceneManager: there is no scene named \"{}\"", name);
        return false;
    }
    _pendingLoad = std::string(name);
    return true;
}

SceneObject& SceneManager::CreateObject(std::string name, SceneObject* parent) {
    Scene& scene = parent ? parent->GetScene() : *_active;
    return scene.CreateObject(std::move(name), parent);
}

SceneObject& SceneManager::Instantiate(const Template& tmpl, SceneObject* parent) {
    SceneObject& root = CreateObject(tmpl.Name(), parent);
    // While `_building` is set the root counts as inactive, so behaviours attached below it stay
    // asleep. Clearing it and refreshing once wakes the finished tree from the top. If the build
    // throws, the error is logged and the part already built is woken and returned.
    root._building = true;
    root.RefreshActive(false);
    Guarded("Template " + tmpl.Name(), "build", [&] { tmpl.BuildInto(root); });
    root._building = false;
    root.RefreshActive(root.Parent() ? root.Parent()->ActiveInHierarchy() : true);
    return root;
}

void SceneManager::Destroy(SceneObject& object) {
    // Also true for a descendant of a destroyed object, which is freed with its root and needs no
    // entry of its own.
    if (object._destroying)
        return;
    MarkDestroying(object);
    _pendingDestroy.push_back(object.Handle());
}

void SceneManager::MarkDestroying(SceneObject& object) {
    object._destroying = true;
    for (SceneObject* child : object.Children())
        MarkDestroying(*child);
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    if (object.Parent()) {
        Log::Warning("DontDestroyOnLoad: \"{}\" is not a root object; its root is kept instead",
                     object.Name());
        // Objects move between scenes as whole trees, so climb to the top and move that.
        SceneObject* root = &object;
        while (root->Parent())
            root = root->Parent();
        DontDestroyOnLoad(*root);
        return;
    }
    if (&object.GetScene() != _persistent.get())
        object.MoveToScene(*_persistent);
}

void SceneManager::MoveToActiveScene(SceneObject& object) {
    if (object.Parent()) {
        Log::Error("MoveToActiveScene: \"{}\" is not a root object; it stays where it is", object.Name());
        return;
    }
    if (&object.GetScene() != _active.get())
        object.MoveToScene(*_active);
}

void SceneManager::Update() {
    _persistent->Update();
    _active->Update();
}

void SceneManager::LateUpdate() {
    _persistent->LateUpdate();
    _active->LateUpdate();
}

void SceneManager::EndOfFrame() {
    FreeDestroyed();
    if (_pendingLoad)
        CarryOutLoad();
}

void SceneManager::BroadcastFocus(bool focused) {
    if (!_active)
        return;
    auto call = [focused](Behaviour& b) {
        Guarded(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); });
    };
    _persistent->Broadcast(call);
    _active->Broadcast(call);
}

void SceneManager::BroadcastQuit() {
    if (!_active)
        return;
    auto call = [](Behaviour& b) { Guarded(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); };
    _persistent->Broadcast(call);
    _active->Broadcast(call);
}

void SceneManager::FreeDestroyed() {
    for (int round = 0; round < maxDestroyRounds && !_pendingDestroy.empty(); ++round) {
        // Both lists keep their memory from frame to frame: destroying allocates nothing once
        // they have held the most objects destroyed at once.
        _destroyingNow.swap(_pendingDestroy);
        for (ObjectHandle handle : _destroyingNow) {
            SceneObject* root = handle.Resolve();
            // An object queued by itself may since have been put under another queued one and
            // freed with it.
            if (!root)
                continue;
            std::vector<SceneObject*>& subtree = _subtree;
            subtree.clear();
            ListSubtree(*root, subtree);
            // The steps run for the whole tree before any of it is freed, so they can still reach
            // one another's objects.
            for (SceneObject* o : subtree)
                for (std::size_t i = 0; i < o->_behaviours.size(); ++i)
                    o->_behaviours[i]->RunDestroySteps();
            // A parent outside the tree lives on and must not keep a pointer to the freed root.
            if (root->Parent())
                std::erase(root->Parent()->_children, root);
            root->_parent = nullptr;
            // Children are released before their parents; each release frees one object.
            for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
                (*it)->GetScene().Release(**it).reset();
        }
        _destroyingNow.clear();
    }
    if (!_pendingDestroy.empty())
        Log::Error("SceneManager: objects destroyed from OnDestroy for more than {} rounds",
                   maxDestroyRounds);
    _persistent->Compact();
    _active->Compact();
}

void SceneManager::CarryOutLoad() {
    std::string name = std::move(*_pendingLoad);
    // Cleared before any callback runs, so a load requested by a destroy step or by the builder
    // survives until the next end of frame.
    _pendingLoad.reset();
    _active->Unload();
    // Freeing goes through the old scene's Release and Compact, so that scene must still be in
    // place here.
    FreeDestroyed();
    _active = std::make_unique<Scene>(*this, name);
    Guarded("Scene " + name, "build", [&] { _builders.at(name)(*_active); });
    Log::Info("Scene \"{}\" loaded", name);
}

void SceneManager::UnloadAll() {
    if (!_active)
        return;
    // Active roots are queued ahead of persistent ones, and both scenes must exist until
    // FreeDestroyed has finished with them.
    _active->Unload();
    _persistent->Unload();
    FreeDestroyed();
    _active.reset();
    _persistent.reset();
}

} // namespace Engine
