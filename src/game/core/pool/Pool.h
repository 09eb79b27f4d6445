#pragma once

#include "engine/scene/Ref.h"
#include "game/core/pool/PoolContainer.h"

#include <unordered_map>

namespace Tavrine {

/// Template-keyed pools of reusable scene objects, one container per template made on first request.
class Pool {
public:
    explicit Pool(Engine::SceneManager& scenes);

    Engine::SceneObject& Instantiate(const Engine::Template& prefab) {
        return GetPoolContainer(prefab).Get();
    }
    PoolContainer& GetPoolContainer(const Engine::Template& prefab);
    /// Recycles an instance into the container that made it; an object no pool made is logged
    /// ("Invalid Object for pool") and destroyed.
    void Destroy(Engine::SceneObject& instance);

private:
    Engine::SceneManager& _scenes;
    std::unordered_map<const Engine::Template*, Engine::Ref<PoolContainer>> _pools;
};

/// The process's pools of effects over heads, slingshot rag-dolls, and projectiles.
struct PoolService {
    explicit PoolService(Engine::SceneManager& scenes)
        : fx(scenes), ragdollPool(scenes), projectile(scenes) {}

    Pool fx;
    Pool ragdollPool;
    Pool projectile;
};

} // namespace Tavrine
