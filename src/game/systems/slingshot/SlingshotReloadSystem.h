#pragma once

#include "ecs/System.h"

namespace Engine {
struct Time;
}

namespace Client {

/// Runs the slingshot's reload down and raises SlingshotReloadEvent when it is over.
class SlingshotReloadSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    const Engine::Time* _time = nullptr;
};

} // namespace Client
