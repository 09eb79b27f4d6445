#pragma once

#include "ecs/System.h"

namespace Engine {
struct Time;
}

namespace Client {

class GameService;

/// The bards' brain: each follows the longest-living member of its own team and plays music once
/// it stands close; it never attacks.
class AiBardSystem : public Ecs::System {
public:
    static constexpr float destinationPeriod = 0.5f; ///< Seconds between renewals of a walk's goal.
    static constexpr float playDistance = 2;         ///< Metres under which a walking bard plays.
    static constexpr float walkAgainDistance = 2.5f; ///< Metres over which a playing bard walks again.

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    GameService* _gameService = nullptr;
    const Engine::Time* _time = nullptr;
    float _elapsed = 0; ///< Accumulated seconds towards the next destination renewal.
    bool _canDestinationUpdate = false;
};

} // namespace Client
