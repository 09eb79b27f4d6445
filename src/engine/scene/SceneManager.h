#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Tweens.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class SharedObjects;
struct Time;

/// The loaded scenes: the active one and the persistent root of objects that survive loads.
/// Destruction and scene loads are carried out at the end of the frame.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    /// `shared` is the run's shared objects, under every scene's own; `clock` is the frame's time,
    /// which routines and delayed calls of the scenes wait on.
    SceneManager(SharedObjects& shared, const Time& clock);
    ~SceneManager();

    SharedObjects& Shared() const { return _shared; }
    const Time& Clock() const { return _clock; }

    /// Makes a scene loadable by name; its builder fills a fresh scene.
    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    /// Asks for a load that replaces the active scene at the end of the frame (the last request
    /// of a frame wins). An unknown name is logged as an error and changes nothing.
    bool LoadScene(std::string_view name);
    bool LoadPending() const { return _pendingLoad.has_value(); }

    Scene& Active() const { return *_active; }
    Scene& Persistent() const { return *_persistent; }

    /// A new object in `parent`'s scene (or the active scene).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Builds a template's tree under a new root; it wakes once the whole tree is built.
    SceneObject& Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
    /// Marks the object and its descendants for destruction; they are freed at the end of the frame.
    void Destroy(SceneObject& object);
    /// Moves a root object (with its children) to the persistent root so that loads keep it.
    void DontDestroyOnLoad(SceneObject& object);
    /// Moves a root object (with its children) into the active scene: it takes part in that
    /// scene's physics and is unloaded with it.
    void MoveToActiveScene(SceneObject& object);

    Tweens& GetTweens() { return _tweens; }

    /// Frame steps, called by the runtime.
    void Update();
    void LateUpdate();
    void EndOfFrame();
    void BroadcastFocus(bool focused);
    void BroadcastQuit();
    /// Unloads everything (runtime shutdown).
    void UnloadAll();

private:
    void FreeDestroyed();
    /// Marks the object and all below it as destroying.
    static void MarkDestroying(SceneObject& object);
    void CarryOutLoad();

    SharedObjects& _shared;
    const Time& _clock;
    std::map<std::string, Builder, std::less<>> _builders;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    std::optional<std::string> _pendingLoad;
    std::vector<ObjectHandle> _pendingDestroy;
    std::vector<ObjectHandle> _destroyingNow; ///< The round of FreeDestroyed under way.
    std::vector<SceneObject*> _subtree;       ///< The object FreeDestroyed frees and all below it.
    Tweens _tweens;
};

} // namespace Engine
