#pragma once

#include "ecs/Entity.h"
#include "ecs/System.h"

namespace Ecs {
class World;
}
namespace Engine {
struct Time;
}

namespace Client {

class CharacterView;
class GameService;

namespace Components {
struct Character;
struct EyeArea2;
} // namespace Components

/// The attack cycle: pursue the target, face it, and turn each blow of the attack clip into one
/// damage request.
class AiAttackSystem : public Ecs::System {
public:
    static constexpr float kTurnSpeed = 360;    ///< Degrees a second a fighter turns to its target.
    static constexpr float kLeaveMargin = 0.1f; ///< Metres beyond reach before a fighter pursues again.

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

    /// The damage request of one blow.
    static void AttackTarget(Ecs::World& world, const Components::Character& ch,
                             const Components::EyeArea2& eye, Ecs::Entity entity);

private:
    /// Walks a pursuer to its target: to its place along the door for the door, to the target's
    /// position for a character.
    void Approach(Ecs::Entity e, CharacterView& view, const Components::EyeArea2& eye);

    const Engine::Time* _time = nullptr;
    GameService* _gameService = nullptr;
};

} // namespace Client
