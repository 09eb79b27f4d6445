#pragma once

#include "ecs/System.h"

namespace Client {

/// Adds a boosted attacker's extra damage to its blows of the frame, before they are carried out.
class CharacterIncreaseDamageBuffSystem : public Ecs::System {
public:
    void Run(Ecs::Systems& systems) override;
};

} // namespace Client
