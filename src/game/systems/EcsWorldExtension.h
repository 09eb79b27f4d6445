#pragma once

#include "ecs/World.h"
#include "game/components/Coins.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace Client::EcsWorldExtension {

/// Coin pictures of one reward.
constexpr std::int32_t kRewardCoins = 8;

/// Starts a reward of `amount` coins flying from `position` (in `space`) to the coin counter; the
/// balance rises as the coins arrive.
inline void AddCoinsParticle(Ecs::World& world, std::int32_t amount, const glm::vec3& position,
                             Components::CoinsAddOfWorldCmd::Space space) {
    auto& cmd = world.Get<Components::CoinsAddOfWorldCmd>(world.NewEntity());
    cmd.amount = amount;
    cmd.countCoins = kRewardCoins;
    cmd.space = space;
    cmd.position = position;
    cmd.id = 0;
}

} // namespace Client::EcsWorldExtension
