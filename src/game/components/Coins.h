#pragma once

#include "engine/scene/Ref.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// Records of the coin flight.
namespace Client::Components {

/// Start a coin reward flying to the counter.
struct CoinsAddOfWorldCmd {
    enum class Space { CameraCanvas = 0, World = 1 };

    Space space = Space::World;  ///< In which space position is given.
    glm::vec3 position{0};       ///< Where the coins start.
    std::int32_t amount = 0;     ///< Coins credited.
    std::int32_t countCoins = 0; ///< Coin sprites to fly.
    std::int32_t id = 0;         ///< Batch identifier.
};

/// One flying coin.
struct CoinMoveComponent {
    glm::vec2 targetPosition{0};
    Engine::ObjectRef transform;
    std::int32_t amount = 0; ///< Coins this sprite carries.
    float time = 0;          ///< Seconds.
    glm::vec2 startPosition{0};
    std::int32_t id = 0; ///< Batch identifier.
};

/// A coin reached the counter.
struct CoinMoverFinishEvent {
    std::int32_t amount = 0;
    std::int32_t id = 0;
};

/// Arriving coins were credited to the balance.
struct CoinChangeEvent {};

} // namespace Client::Components
