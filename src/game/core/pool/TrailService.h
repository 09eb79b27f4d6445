#pragma once

#include "game/core/pool/Pool.h"

#include <glm/vec3.hpp>

namespace Tavrine {

/// The process's pool of trails behind projectiles and launched units.
class TrailService {
public:
    explicit TrailService(Engine::SceneManager& scenes) : _pool(scenes) {}

    /// A trail from the pool under `parent` at `localPosition`, unscaled and cleared. The template
    /// must carry a TrailView.
    Engine::SceneObject& Instantiate(const Engine::Template& prefab, Engine::SceneObject* parent,
                                     const glm::vec3& localPosition);
    void Destroy(Engine::SceneObject& instance) { _pool.Destroy(instance); }

private:
    Pool _pool;
};

} // namespace Tavrine
