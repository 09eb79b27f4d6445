#pragma once

#include "ecs/System.h"
#include "game/components/Slingshot.h"

namespace Ecs {
class World;
}

#include <glm/vec3.hpp>

namespace Engine {
class Random;
}

namespace Tavrine {
class PoolService;
}

namespace Client {

class SlingshotView;

/// Launches what the slingshot holds when a shot is asked for: the first projectile along the
/// slingshot's forward axis, the others scattered around it.
class SlingshotShotSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void ShotStone(Ecs::World& world, Components::Slingshot& c);
    void ShotArrow(Ecs::World& world, Components::Slingshot& c);
    void ShotUnit(Ecs::World& world, Components::Slingshot& c, const Components::SlingshotQueue::Item& item);
    /// Forward for the first projectile (`id` 0), else forward turned by up to `scatter` degrees.
    glm::vec3 GetThrowDirection(const SlingshotView& view, int id, float scatter);

    Tavrine::PoolService* _pools = nullptr;
    Engine::Random* _random = nullptr;
};

} // namespace Client
