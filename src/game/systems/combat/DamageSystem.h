#pragma once

#include "ecs/System.h"

namespace Client {

/// Subtracts the damage of the frame from health, once per entity, and raises HealthZeroEvent.
class DamageSystem : public Ecs::System {
public:
    void Run(Ecs::Systems& systems) override;
};

} // namespace Client
