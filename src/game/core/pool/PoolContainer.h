#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace Engine {
class SceneManager;
}

namespace Tavrine {

class PoolObject;

/// Holds the idle instances of one template as children of an inactive holder object that
/// survives scene loads. Reuse is last in, first out.
class PoolContainer : public Engine::Behaviour {
public:
    /// A new empty container on a new holder object.
    static PoolContainer& CreatePool(Engine::SceneManager& scenes, const Engine::Template& prefab);

    /// An idle instance detached from the holder, or a new one when none is idle, as a root of the
    /// active scene (so it meets the level's physics and is unloaded with the level). It comes back
    /// as it was recycled: the caller sets its place, parent and the rest.
    Engine::SceneObject& Get();
    template <class T> T* Get() { return Get().GetBehaviour<T>(); }
    /// Builds idle instances until `count` are idle. They are built asleep, under the inactive holder:
    /// nothing of them wakes (no Awake, no draw from the game's random numbers, no physics) before
    /// `Get` hands one out, which then wakes as a new instance would. Only their renderers make at once
    /// what they would make on waking (Engine::RenderBehaviour::Prepare).
    void Reserve(std::size_t count);
    /// Makes the instance an idle child of the holder.
    void Recycle(PoolObject& poolObject);

    const Engine::Template* Prefab() const { return _prefab; }
    std::size_t IdleCount() const { return Object().Children().size(); }

private:
    /// A new instance of the template under `parent` (nullptr: a root of the active scene).
    Engine::SceneObject& Build(Engine::SceneObject* parent);

    const Engine::Template* _prefab = nullptr;
};

/// Added to every instance a container creates: where the instance returns when recycled.
class PoolObject : public Engine::Behaviour {
public:
    Engine::Ref<PoolContainer> container;

    /// Returns the instance to its container; without one (its holder is gone) it is destroyed.
    void Recycle();
};

} // namespace Tavrine
