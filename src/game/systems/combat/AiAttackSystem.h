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
    const Engine::Time* _time = nullptr;
};

} // namespace Client
