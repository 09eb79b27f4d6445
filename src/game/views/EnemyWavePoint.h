#pragma once

#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Template;
}

namespace Client {

/// A point from which enemy waves march out; each becomes a wave point entity when play starts.
/// Soldiers are released across its right axis and face its rotation.
class EnemyWavePoint : public Engine::Behaviour {
public:
    /// One wave.
    struct Item {
        float delay = 0; ///< Seconds after the previous wave (the first: after play starts). [Limit: >= 0]
        const Engine::Template* prefab = nullptr; ///< The soldiers' character template.
        std::int32_t count = 0;                   ///< Soldiers per wave.
        bool ignoreOverrideCount = false;         ///< Always release exactly `count`.
    };

    bool isActive = true; ///< An inactive point releases nothing.
    /// One more wave per completed pass through the level list, and wave sizes that follow the
    /// units upgrade.
    bool useIncrementWaveCountWithLevel = true;
    std::vector<Item> list; ///< The waves, in order.
};

} // namespace Client
