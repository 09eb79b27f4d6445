#pragma once

#include "ecs/Entity.h"
#include "ecs/System.h"
#include "game/components/Character.h"

namespace Ecs {
class World;
}
namespace Engine {
struct Time;
}

namespace Client {

class CharacterView;
class GameService;
struct Config;
namespace Components {
struct Ai;
struct EyeArea2;
} // namespace Components

/// The soldiers' coarse brain: idle, fight a target, march to the door, batter the door. Thinks
/// for all soldiers together every 0.3 s.
class AiSystem : public Ecs::System {
public:
    static constexpr float kThinkPeriod = 0.3f; ///< Seconds between two thinks.
    static constexpr float kAtPlace = 0.5f;     ///< Metres from its place along the door that count as on it.
    static constexpr float kHeldUpSpeed = 0.1f; ///< m/s: slower than this, a marcher is held up where it is.

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void Think(Ecs::World& world, Ecs::Entity e);
    Components::Ai::State Choose(const Components::Ai& ai, const Components::EyeArea2& eye,
                                 const CharacterView& view, std::int32_t teamId, bool onMesh) const;
    void Act(Ecs::World& world, Ecs::Entity e, CharacterView& view, bool onMesh);

    GameService* _gameService = nullptr;
    const Config* _config = nullptr;
    const Engine::Time* _timeSource = nullptr;
    float _time = 0; ///< Seconds towards the next think.
};

} // namespace Client
