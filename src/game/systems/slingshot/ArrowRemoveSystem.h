#pragma once

#include "ecs/System.h"

namespace Engine {
struct Time;
}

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

private:
    Tavrine::PoolService* _pools = nullptr;
    const Engine::Time* _time = nullptr;
    float _elapsed = 0; ///< Seconds since the last clearing run.
};

} // namespace Client
