#pragma once

#include "ecs/System.h"

namespace Engine {
struct Time;
}

namespace Client {

/// The first-shot hint: shown 3 s after play starts unless the player has shot, hidden for the rest
/// of the level at the first shot.
class UiGameHelperSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    const Engine::Time* _time = nullptr;
};

} // namespace Client
