#include "game/core/pool/PoolContainer.h"

#include "engine/core/Log.h"
#include "engine/core/SharedObjects.h"
#include "engine/render/RenderBehaviour.h"
#include "engine/scene/SceneManager.h"

namespace Tavrine {

PoolContainer& PoolContainer::CreatePool(Engine::SceneManager& scenes, const Engine::Template& prefab) {
    Engine::SceneObject& holder = scenes.CreateObject("Pool " + prefab.Name());
    scenes.DontDestroyOnLoad(holder);
    holder.SetActive(false);
    PoolContainer& container = holder.AddBehaviour<PoolContainer>();
    container._prefab = &prefab;
    return container;
}

Engine::SceneObject& PoolContainer::Get() {
    const auto& idle = Object().Children();
    if (idle.empty())
        return Build(nullptr);
    Engine::SceneObject& instance = *idle.back();
    // The holder lives in the persistent scene; an instance in use belongs to the level. It is moved
    // there before it wakes, so that its bodies, colliders and joints join the level's physics, not
    // the persistent scene's (nor that of the level it was recycled in, long unloaded).
    const bool active = instance.ActiveSelf();
    instance.SetActive(false);
    instance.SetParent(nullptr);
    Shared().Get<Engine::SceneManager>().MoveToActiveScene(instance);
    instance.SetActive(active);
    return instance;
}

void PoolContainer::Reserve(std::size_t count) {
    std::vector<Engine::RenderBehaviour*> renderers;
    while (IdleCount() < count) {
        renderers.clear();
        Build(&Object()).GetBehavioursInChildren(renderers, true);
        // What they make on waking (bones, particle buffers) is made now rather than in the battle.
        for (Engine::RenderBehaviour* renderer : renderers)
            renderer->Prepare();
    }
}

Engine::SceneObject& PoolContainer::Build(Engine::SceneObject* parent) {
    Engine::SceneObject& instance = Shared().Get<Engine::SceneManager>().Instantiate(*_prefab, parent);
    instance.AddBehaviour<PoolObject>().container = this;
    return instance;
}

void PoolContainer::Recycle(PoolObject& poolObject) {
    poolObject.Object().SetParent(&Object());
}

void PoolObject::Recycle() {
    if (PoolContainer* home = container.Get()) {
        home->Recycle(*this);
        return;
    }
    Engine::Log::Error("PoolObject \"{}\": its pool is gone; the object is destroyed", Object().Name());
    Shared().Get<Engine::SceneManager>().Destroy(Object());
}

} // namespace Tavrine
