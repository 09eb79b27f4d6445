/*
 * Describes slingshot queue items as text and removes them by index.
 */
#include "game/components/Slingshot.h"

#include <fmt/format.h>
#include <stdexcept>

namespace Client::Components {
namespace {

const char* TypeName(const PlayerLockItemConfig* item) {
    if (!item)
        return "null";
    switch (item->type) {
    case PlayerLockItemConfig::Type::Unit:
        return "Unit";
    case PlayerLockItemConfig::Type::Arrow:
        return "Arrow";
    case PlayerLockItemConfig::Type::Stone:
        return "Stone";
    }
    return "?";
}

} // namespace

std::string SlingshotQueue::Item::ToString() const {
    return fmt::format("useOnce={}, lockItem{}", useOnce ? "True" : "False", TypeName(lockItem));
}

void SlingshotQueue::Remove(int id) {
    // Checked first because erasing outside the vector is undefined behaviour; on an empty queue
    // every id throws.
    if (id < 0 || id >= Count())
        throw std::out_of_range(
            fmt::format("SlingshotQueue.Remove: index {} outside 0..{}", id, Count() - 1));
    // Later items move down by one, so an index stored elsewhere may now name a different item.
    _list.erase(_list.begin() + id);
}

} // namespace Client::Components
