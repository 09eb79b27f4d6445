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
    /// Makes sure `count` instances of the template are idle (PoolContainer::Reserve).
    void Reserve(const Engine::Template& prefab, std::size_t count) {
        GetPoolContainer(prefab).Reserve(count);
    }
    /// Recycles an instance into the container that made it; an object no pool made is logged
    /// ("Invalid Object for pool") and destroyed.
    void Destroy(Engine::SceneObject& instance);

private:
    Engine::SceneManager& _scenes;
    std::unordered_map<const Engine::Template*, Engine::Ref<PoolContainer>> _pools;
};

/// The process's pools of effects over heads, slingshot rag-dolls, projectiles, and the enemy
/// soldiers that each level builds asleep when it loads for its waves to wake.
struct PoolService {
    explicit PoolService(Engine::SceneManager& scenes)
        : fx(scenes), ragdollPool(scenes), projectile(scenes), soldiers(scenes) {}

    Pool fx;
    Pool ragdollPool;
    Pool projectile;
    Pool soldiers;
};

} // namespace Tavrine
