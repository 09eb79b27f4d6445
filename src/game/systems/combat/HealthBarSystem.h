#pragma once

#include "ecs/System.h"

namespace Client {

/// Shows the health of the characters damaged this frame on their bars.
class HealthBarSystem : public Ecs::System {
public:
    void Run(Ecs::Systems& systems) override;
};

} // namespace Client
