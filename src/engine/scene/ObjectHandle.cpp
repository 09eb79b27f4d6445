/*
 * Keeps a process-wide table that maps index and generation pairs to object pointers, reusing
 * freed slots without letting old handles reach the new occupant.
 */
#include "engine/scene/ObjectHandle.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    SceneObject* object = nullptr;
    std::uint32_t generation = 0;
};

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty so that a default handle never resolves
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

Table& Objects() {
    static Table table;
    return table;
}

} // namespace

ObjectHandle ObjectTable::Register(SceneObject* object) {
    Table& t = Objects();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = std::uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    Slot& slot = t.slots[index];
    slot.object = object;
    // Skips 0 when the counter wraps: 0xFFFFFFFF is followed by 1, as 0 marks a handle that names
    // nothing.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    ++t.live;
    return {index, slot.generation};
}

void ObjectTable::Unregister(ObjectHandle handle) {
    Table& t = Objects();
    // A stale or repeated handle stops here; otherwise its index could enter the free list twice
    // and serve two objects.
    if (Resolve(handle) == nullptr)
        return;
    t.slots[handle.index].object = nullptr;
    t.free.push_back(handle.index);
    --t.live;
}

SceneObject* ObjectTable::Resolve(ObjectHandle handle) {
    const Table& t = Objects();
    if (handle.generation == 0 || handle.index >= t.slots.size())
        return nullptr;
    const Slot& slot = t.slots[handle.index];
    // A freed slot keeps its generation but holds null; once reused, the generation no longer
    // matches.
    return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t ObjectTable::LiveCount() {
    return Objects().live;
}

} // namespace Engine
