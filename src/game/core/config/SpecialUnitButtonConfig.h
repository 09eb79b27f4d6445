#pragma once

#include "game/core/config/PlayerLockItemConfig.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Client {

/// The units the special unit button offers.
struct SpecialUnitButtonConfig {
    enum class QueueAddedType { One = 0, Round = 1 };

    struct Item {
        std::int32_t level = 0; ///< First level (counted from 0) this entry applies to. [Limit: >= 0]
        std::vector<std::shared_ptr<const PlayerLockItemConfig>> availableItems; ///< The units offered.
    };

    QueueAddedType queueAddedType = QueueAddedType::One; ///< How an earned special unit enters the queue.
    std::vector<Item> list;                              ///< Offers by level, in ascending `level`.
};

} // namespace Client
