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
        std::int32_t level = 0; ///< First level (counted from 1) this entry applies to. [Limit: >= 1]
        std::vector<std::shared_ptr<const PlayerLockItemConfig>> availableItems; ///< The units offered.
    };

    QueueAddedType queueAddedType = QueueAddedType::One; ///< How an earned special unit enters the queue.
    std::vector<Item> list;                              ///< Offers by level, in ascending `level`.

    /// The entry that applies at level index `levelId` (counted from 0): the one before the first
    /// entry of a higher level, the first when it already is higher, the last when none is; nullptr
    /// for an empty list.
    const Item* GetItemWithLevel(std::int32_t levelId) const {
        if (list.empty())
            return nullptr;
        const std::int64_t level = std::int64_t(levelId) + 1;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].level > level)
                return &list[i > 0 ? i - 1 : 0];
        return &list.back();
    }
};

} // namespace Client
