#pragma once

#include "ecs/System.h"

namespace Ecs {
class World;
}
namespace Engine {
class SceneObject;
struct Time;
} // namespace Engine

namespace Tavrine {
class PoolService;
}

namespace Client {

/// Clears stuck arrows once their delay is over, checking every 3 s.
class ArrowRemoveSystem : public Ecs::System {
public:
    static constexpr float period = 3; ///< Seconds between clearing runs.

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

    /// Returns the arrows stuck in `body` (or in its parts) to the projectile pool at once, with
    /// their clearing, so that they are not removed with the body and lost to the pool.
    static void ReleaseStuckIn(Ecs::World& world, const Engine::SceneObject& body,
                               Tavrine::PoolService& pools);

private:
    Tavrine::PoolService* _pools = nullptr;
    const Engine::Time* _time = nullptr;
    float _elapsed = 0; ///< Seconds since the last clearing run.
};

} // namespace Client
