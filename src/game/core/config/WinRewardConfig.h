#pragma once

#include "engine/core/Random.h"

#include <cstdint>

namespace Client {

/// The coins a win pays: drawn evenly from `coinsMin` to `coinsMax`, both included.
struct WinRewardConfig {
    static constexpr std::int32_t kMostCoins =
        100000; ///< Far above any sensible reward; keeps sums in range.

    std::int32_t coinsMin = 20; ///< Smallest reward. [Limit: >= 0]
    std::int32_t coinsMax = 29; ///< Largest reward. [Limit: coinsMin..kMostCoins]

    /// One win's reward.
    std::int32_t Draw(Engine::Random& random) const { return random.Range(coinsMin, coinsMax + 1); }
};

} // namespace Client
