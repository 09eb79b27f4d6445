/*
 * Keeps a filter's members packed while letting them change under running loops. With no loop
 * running, Add and Remove edit `_dense` directly; during one, joiners queue in `_joined` and
 * leavers become gaps, until the last Unlock merges both. `_sparse` follows each change, so
 * finding a member needs no search.
 */
#include "ecs/Filter.h"

#include "ecs/Pool.h"

#include <algorithm>

namespace Ecs {

Filter::Filter(std::vector<PoolBase*> included, std::vector<PoolBase*> excluded, std::size_t capacity,
               std::size_t entities)
    : _included(std::move(included)), _excluded(std::move(excluded)) {
    _dense.reserve(capacity + 1);
    _sparse.reserve(entities);
    _dense.push_back(EndMark);
}

bool Filter::Matches(std::uint32_t entityIndex) const {
    return std::ranges::all_of(_included, [&](const PoolBase* pool) { return pool->Has(entityIndex); }) &&
           std::ranges::none_of(_excluded, [&](const PoolBase* pool) { return pool->Has(entityIndex); });
}

// Order counts: the same types listed in another order do not match.
bool Filter::HasSignature(std::span<const std::uint32_t> included,
                          std::span<const std::uint32_t> excluded) const {
    const auto typeId = [](const PoolBase* pool) { return pool->TypeId(); };
    return std::ranges::equal(_included, included, {}, typeId) &&
           std::ranges::equal(_excluded, excluded, {}, typeId);
}

void Filter::Add(Entity entity) {
    if (entity.index >= _sparse.size()) {
        _sparse.resize(std::max<std::size_t>(entity.index + 1, _sparse.size() * 2), 0);
    }
    if (_lockCount > 0) {
        // Running loops walk _dense by address: it must neither move nor grow before they end.
        _joined.push_back(entity);
    } else {
        _dense.back() = entity;
        _dense.push_back(EndMark);
    }
    // With 3 members, the first joiner during a loop stores 4: position 3 plus one, which `At`
    // resolves to `_joined[0]`.
    _sparse[entity.index] = static_cast<std::uint32_t>(MemberCount() + _joined.size());
}

void Filter::Remove(std::uint32_t entityIndex) {
    // The entity must be a member, as a stored 0 would wrap to a huge position.
    const std::size_t position = _sparse[entityIndex] - 1;
    if (_lockCount > 0) {
        // Running loops hold positions: leave a gap that they skip, closed when the last loop ends.
        At(position) = NullEntity;
        ++_leftCount;
    } else {
        // The last member fills the hole: removing A from A, B, C leaves C, B.
        const Entity last = _dense[MemberCount() - 1];
        _dense[position] = last;
        _sparse[last.index] = static_cast<std::uint32_t>(position + 1);
        _dense.pop_back();
        _dense.back() = EndMark;
    }
    // Must come last: if the entity was itself the last member, the swap has just rewritten its
    // position.
    _sparse[entityIndex] = 0;
}

void Filter::Unlock() {
    if (--_lockCount > 0 || (_leftCount == 0 && _joined.empty())) {
        return;
    }
    std::size_t kept = 0;
    for (std::size_t position = 0; position < MemberCount(); ++position) {
        const Entity entity = _dense[position];
        if (entity.generation != 0) {
            _dense[kept] = entity;
            _sparse[entity.index] = static_cast<std::uint32_t>(++kept);
        }
    }
    _dense.resize(kept);
    for (const Entity entity : _joined) {
        if (entity.generation != 0) {
            _dense.push_back(entity);
            _sparse[entity.index] = static_cast<std::uint32_t>(_dense.size());
        }
    }
    // Added after the joiners, whose stored positions come from a size that must not count the
    // mark.
    _dense.push_back(EndMark);
    _joined.clear();
    _leftCount = 0;
}

} // namespace Ecs
