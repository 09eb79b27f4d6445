#pragma once

#include "ecs/System.h"

namespace Client {

/// Forgets the loaded projectiles' queue index once they have been launched and the queue trimmed.
class SlingshotProjectilesSystem : public Ecs::System {
public:
    void Run(Ecs::Systems& systems) override;
};

} // namespace Client
