#pragma once

#include "ecs/System.h"

namespace Client {

/// Removes every wave point once play has ended (WavePointDeleteAllCmd), and in every frame after.
class WavePointDeleteAllSystem : public Ecs::System {
public:
    void Run(Ecs::Systems& systems) override;
};

} // namespace Client
