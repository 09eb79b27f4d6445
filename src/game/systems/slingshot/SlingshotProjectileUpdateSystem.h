#pragma once

#include "ecs/System.h"

namespace Client {

/// Keeps the loaded projectiles in the sling: on the rubber point, offset in its own axes, turned
/// as it is, every frame until the shot.
class SlingshotProjectileUpdateSystem : public Ecs::System {
public:
    void Run(Ecs::Systems& systems) override;
};

} // namespace Client
