/*
 * Keeps a world's entities, per-entity lists of component types and filters consistent with each
 * other. Entities are slots in a vector, and a freed slot is reused under a higher generation, so
 * old handles stop matching. Attaching or removing a component ends in OnAttached or Detach, which
 * update the type list and then only the filters that name that type. Filters are filled once from
 * a pool and afterwards live on these updates alone. A process-wide table maps identifiers to
 * living worlds.
 */
#include "ecs/World.h"

#include "ecs/Invariant.h"

#include <algorithm>
#include <string>

namespace Ecs {

namespace {

/// Worlds by identifier; identifiers are never reused, so a destroyed world's entry stays null.
std::vector<World*>& Worlds() {
    // The null first entry takes identifier 0, so the first world gets 1 and a zero world id finds
    // nothing.
    static std::vector<World*> worlds{nullptr};
    return worlds;
}

std::string Describe(Entity entity) {
    return "{index " + std::to_string(entity.index) + ", generation " + std::to_string(entity.generation) +
           ", world " + std::to_string(entity.worldId) + "}";
}

} // namespace

// The identifier is the table's size before this world is pushed, so it equals the world's index
// there. The list width is at least 1 because WidenComponentTypes doubles it, and doubling 0 would
// never make room.
World::World(const Config& config)
    : _id(static_cast<std::uint32_t>(Worlds().size())), _config(config),
      _typesPerEntity(std::max<std::size_t>(1, config.componentsPerEntity)) {
    Worlds().push_back(this);
    _slots.reserve(config.entities);
    _componentTypes.reserve(config.entities * _typesPerEntity);
    _freeSlots.reserve(config.entities);
    _pools.reserve(config.componentTypes);
    _filters.reserve(config.filters);
    _filtersBySignature.reserve(config.filters);
}

World::~World() {
    Worlds()[_id] = nullptr;
}

World* FindWorld(std::uint32_t id) {
    return id < Worlds().size() ? Worlds()[id] : nullptr;
}

bool IsAlive(Entity entity) {
    const World* world = FindWorld(entity.worldId);
    return world && world->IsAlive(entity);
}

Entity World::NewEntity() {
    std::uint32_t index;
    if (_freeSlots.empty()) {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back({});
        // The type table holds one row per slot, so it grows together with the slots.
        _componentTypes.resize(_slots.size() * _typesPerEntity);
    } else {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    }
    Slot& slot = _slots[index];
    slot.alive = true;
    // A slot first holds generation 1, then 2 after reuse, so a handle with generation 1 no longer
    // matches. On wrap-around 0 is skipped, so no living entity has generation 0.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    return EntityAt(index);
}

void World::DelEntity(Entity entity) {
    if (!IsAlive(entity)) {
        return;
    }
    // Takes the last listed type each time, until the count that Detach lowers reaches 0.
    while (_slots[entity.index].componentCount > 0) {
        Detach(entity.index, ComponentTypesOf(entity.index)[_slots[entity.index].componentCount - 1], true);
    }
    FreeSlot(entity.index);
}

int World::ComponentCount(Entity entity) const {
    return IsAlive(entity) ? static_cast<int>(_slots[entity.index].componentCount) : 0;
}

void World::ReportNotAlive(Entity entity, std::string_view operation, std::string_view type) const {
    Invariant(false, "Ecs::World::" + std::string(operation) + "<" + std::string(type) + ">: entity " +
                         Describe(entity) + " is not alive in world " + std::to_string(_id));
}

void World::OnAttached(std::uint32_t entityIndex, PoolBase& pool) {
    // With a width of 8, a ninth type would be written into the next entity's row. Widening
    // replaces the table, so the row's address is taken only afterwards.
    if (_slots[entityIndex].componentCount == _typesPerEntity) {
        WidenComponentTypes();
    }
    ComponentTypesOf(entityIndex)[_slots[entityIndex].componentCount++] = pool.TypeId();
    const Entity entity = EntityAt(entityIndex);
    for (Ecs::Filter* filter : pool.including) {
        if (!filter->Contains(entityIndex) && filter->Matches(entityIndex)) {
            filter->Add(entity);
        }
    }
    for (Ecs::Filter* filter : pool.excluding) {
        if (filter->Contains(entityIndex)) {
            filter->Remove(entityIndex);
        }
    }
}

// The entity must have the component. It leaves the including filters before the component is
// erased, and filters that exclude the type are tried only after the erase, when the entity can
// match them.
void World::Detach(std::uint32_t entityIndex, std::uint32_t typeId, bool entityDies) {
    PoolBase& pool = *_pools[typeId];
    for (Ecs::Filter* filter : pool.including) {
        if (filter->Contains(entityIndex)) {
            filter->Remove(entityIndex);
        }
    }
    pool.Erase(entityIndex);
    // The last type fills the gap, so order is not kept: removing 3 from {3, 7, 5} leaves {5, 7}.
    std::uint32_t* types = ComponentTypesOf(entityIndex);
    std::uint32_t& count = _slots[entityIndex].componentCount;
    *std::find(types, types + count, typeId) = types[count - 1];
    --count;
    // A dying entity would otherwise join a filter such as Inc<A>, Exc<B> when its B goes, only to
    // leave it when its A goes.
    if (entityDies) {
        return;
    }
    for (Ecs::Filter* filter : pool.excluding) {
        if (!filter->Contains(entityIndex) && filter->Matches(entityIndex)) {
            filter->Add(EntityAt(entityIndex));
        }
    }
}

// Rows start at index times width, so each one moves: going from 8 to 16, the row of entity 3
// moves from 24 to 48.
void World::WidenComponentTypes() {
    const std::size_t wider = _typesPerEntity * 2;
    std::vector<std::uint32_t> types(_slots.size() * wider);
    for (std::size_t index = 0; index < _slots.size(); ++index) {
        std::copy_n(_componentTypes.data() + index * _typesPerEntity, _slots[index].componentCount,
                    types.data() + index * wider);
    }
    _componentTypes = std::move(types);
    _typesPerEntity = wider;
}

// Called only after a removal, so a new entity that never had a component stays alive.
void World::DestroyIfEmpty(std::uint32_t entityIndex) {
    if (_slots[entityIndex].componentCount == 0) {
        FreeSlot(entityIndex);
    }
}

void World::FreeSlot(std::uint32_t entityIndex) {
    _slots[entityIndex].alive = false;
    _freeSlots.push_back(entityIndex);
}

Ecs::Filter& World::FindOrMakeFilter(std::span<std::uint32_t> included, std::span<std::uint32_t> excluded) {
    const auto nameOf = [&](std::uint32_t typeId) { return _pools[typeId]->Name(); };
    // A type named twice is the caller's slip: reported, then counted once.
    const auto once = [&](std::span<std::uint32_t> typeIds, std::string_view role) {
        // Sorting makes the order of types irrelevant and is what the duplicate and binary
        // searches rely on: {5, 2, 5} becomes {2, 5}.
        std::ranges::sort(typeIds);
        if (const auto twice = std::ranges::adjacent_find(typeIds); twice != typeIds.end()) {
            Invariant(false, "Ecs::World::Filter: " + nameOf(*twice) + " is " + std::string(role) + " twice");
        }
        return typeIds.first(
            static_cast<std::size_t>(std::ranges::unique(typeIds).begin() - typeIds.begin()));
    };
    included = once(included, "included");
    excluded = once(excluded, "excluded");
    for (const std::uint32_t typeId : excluded) {
        if (std::ranges::binary_search(included, typeId)) {
            Invariant(false, "Ecs::World::Filter: " + nameOf(typeId) +
                                 " is both included and excluded, so the filter matches nothing");
        }
    }
    for (const auto& filter : _filters) {
        if (filter->HasSignature(included, excluded)) {
            return *filter;
        }
    }

    std::vector<PoolBase*> includedPools;
    std::vector<PoolBase*> excludedPools;
    for (const std::uint32_t typeId : included) {
        includedPools.push_back(_pools[typeId].get());
    }
    for (const std::uint32_t typeId : excluded) {
        excludedPools.push_back(_pools[typeId].get());
    }
    // A matching entity is in every included pool, so scanning the one with the fewest components
    // finds them all. At least one included type is required, which FilterOf asserts.
    const PoolBase& smallest =
        **std::ranges::min_element(includedPools, {}, [](const PoolBase* pool) { return pool->Count(); });
    auto filter = std::unique_ptr<Ecs::Filter>(new Ecs::Filter(
        std::move(includedPools), std::move(excludedPools), _config.entitiesPerFilter, _config.entities));
    for (std::uint32_t slot = 0; slot < smallest.SlotCount(); ++slot) {
        const std::uint32_t owner = smallest.OwnerOf(slot);
        if (owner != PoolBase::NoOwner && filter->Matches(owner)) {
            filter->Add(EntityAt(owner));
        }
    }
    // From here on OnAttached and Detach keep the filter current. The pools hold plain pointers,
    // which stay valid when _filters grows because only the owning pointers move.
    for (PoolBase* pool : filter->_included) {
        pool->including.push_back(filter.get());
    }
    for (PoolBase* pool : filter->_excluded) {
        pool->excluding.push_back(filter.get());
    }
    _filters.push_back(std::move(filter));
    return *_filters.back();
}

std::vector<std::size_t> World::PoolsByName() const {
    std::vector<std::size_t> typeIds;
    for (std::size_t typeId = 0; typeId < _pools.size(); ++typeId) {
        if (_pools[typeId]) {
            typeIds.push_back(typeId);
        }
    }
    // Type numbers can differ between runs, so sorting by name gives a steadier order.
    std::ranges::sort(typeIds, {},
                      [&](std::size_t typeId) { return std::string_view(_pools[typeId]->Name()); });
    return typeIds;
}

} // namespace Ecs
