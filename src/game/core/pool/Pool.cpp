/*
 * Hands out reusable instances from the container kept for their template's address, and sends
 * them back through the PoolObject they carry.
 */
#include "game/core/pool/Pool.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace Tavrine {

Pool::Pool(Engine::SceneManager& scenes) : _scenes(scenes) {
    _pools.reserve(8);
}

PoolContainer& Pool::GetPoolContainer(const Engine::Template& prefab) {
    // A null Ref is inserted for an unknown key; the reference lets the new container fill that
    // same entry.
    Engine::Ref<PoolContainer>& container = _pools[&prefab];
    if (!container) // first request, or the holder was destroyed from outside
        container = &PoolContainer::CreatePool(_scenes, prefab);
    return *container;
}

void Pool::Destroy(Engine::SceneObject& instance) {
    if (PoolObject* poolObject = instance.GetBehaviour<PoolObject>()) {
        poolObject->Recycle();
        return;
    }
    Engine::Log::Error("Invalid Object for pool");
    _scenes.Destroy(instance);
}

} // namespace Tavrine
