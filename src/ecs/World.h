#pragma once

#include "ecs/ComponentTypeId.h"
#include "ecs/Entity.h"
#include "ecs/Filter.h"
#include "ecs/Pool.h"
#include "ecs/TypeNumber.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Ecs {

/// Initial capacities of a world; every container grows past them when needed.
struct WorldConfig {
    std::size_t entities = 512;          ///< Entity slots reserved, also per pool and filter. [Limit: >= 0]
    std::size_t componentsPerEntity = 8; ///< Component list reserved per entity slot. [Limit: >= 0]
    std::size_t entitiesPerFilter = 128; ///< Members reserved per filter. [Limit: >= 0]
    std::size_t componentTypes = 64;     ///< Component pools reserved. [Limit: >= 0]
    std::size_t filters = 64;            ///< Filters reserved. [Limit: >= 0]
};

/// A set of entities and their components. Components are plain values; getting one attaches it with
/// its default member initialisers when absent, and removing an entity's last component destroys the
/// entity. Single-threaded: one world and everything that touches it live on one thread.
class World {
public:
    using Config = WorldConfig;

    explicit World(const Config& config = {});
    /// Every entity of the world stops being alive; `FindWorld` no longer finds it.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Identifier of this world, unique in the process (never reused); never 0.
    std::uint32_t Id() const { return _id; }

    /// A new entity without components.
    Entity NewEntity();
    /// Destroys an entity and all its components; does nothing when it is not alive.
    void DelEntity(Entity entity);
    /// Whether the entity belongs to this world and its slot still holds that same entity.
    [[gnu::always_inline]] bool IsAlive(Entity entity) const {
        return entity.worldId == _id && entity.index < _slots.size() && _slots[entity.index].alive &&
               _slots[entity.index].generation == entity.generation;
    }
    /// Number of alive entities.
    std::size_t EntityCount() const { return _slots.size() - _freeSlots.size(); }
    /// Number of components on an entity; 0 when it is not alive.
    int ComponentCount(Entity entity) const;

    /// The T of an alive entity, attached as `T{}` when absent. The reference stays valid until this T
    /// is removed from this entity. Getting from an entity that is not alive is a broken invariant: a
    /// release build reports it and hands out a throwaway `T{}` that belongs to no entity.
    template <class T> [[gnu::always_inline]] T& Get(Entity entity);
    /// Whether an alive entity has a T; false when it is not alive.
    template <class T> bool Has(Entity entity) const;
    /// Removes the T of an entity, destroying the entity when it was its last component. Does nothing
    /// when the entity is not alive or has no T.
    template <class T> void Del(Entity entity);
    /// Removes T from every entity that has it.
    template <class T> void DelAll();
    /// Number of entities that have a T.
    template <class T> std::size_t Count() const;

    /// The filter of entities having all types of `IncT` (an `Inc<...>`) and none of `ExcT` (an
    /// `Exc<...>`). Made on first request from the existing entities, then kept up to date and cached:
    /// asking again, in any order of the types, returns the same filter, and asking again with the same
    /// written signature costs one table read.
    template <class IncT, class ExcT = Exc<>> FilterView<IncT, ExcT> Filter();

    /// Calls `fn(std::string_view typeName, std::size_t count)` for every component type this world has
    /// stored, in order of name.
    template <class F> void ForEachComponentType(F&& fn) const;

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::uint32_t componentCount = 0;
        bool alive = false;
    };

    /// The generation and world of an entity, or of the owner of a component reference, as one 8-byte
    /// key, so that the compiler compares them at once (the two sit side by side in both records).
    [[gnu::always_inline]] static std::uint64_t OwnerKey(std::uint32_t generation, std::uint32_t worldId) {
        return std::uint64_t(worldId) << 32 | generation;
    }

    template <class T> Pool<T>& PoolOf();
    template <class T> const Pool<T>* FindPool() const;
    /// Get's slow path: checks life, attaches `T{}` when absent, and makes this world's pool the one
    /// that `Get` reads first. Takes the entity as its index and `OwnerKey`, the two values that `Get`
    /// compares: a loop of `Get`s keeps only those in registers across this call.
    template <class T> [[gnu::noinline]] T& Attach(std::uint32_t index, std::uint64_t ownerKey);
    template <class... I, class... E> Ecs::Filter& FilterOf(Inc<I...>*, Exc<E...>*);
    /// Filter's slow path: finds or makes the filter of a signature met for the first time in this
    /// world and keeps it under the signature's number.
    template <class IncT, class ExcT> [[gnu::noinline]] Ecs::Filter& FirstFilter(std::uint32_t signature);

    void ReportNotAlive(Entity entity, std::string_view operation, std::string_view type) const;
    Entity EntityAt(std::uint32_t index) const { return {index, _slots[index].generation, _id}; }
    std::uint32_t* ComponentTypesOf(std::uint32_t entityIndex) {
        return _componentTypes.data() + entityIndex * _typesPerEntity;
    }
    void WidenComponentTypes();
    void OnAttached(std::uint32_t entityIndex, PoolBase& pool);
    void Detach(std::uint32_t entityIndex, std::uint32_t typeId, bool entityDies);
    void DestroyIfEmpty(std::uint32_t entityIndex);
    void FreeSlot(std::uint32_t entityIndex);
    Ecs::Filter& FindOrMakeFilter(std::span<std::uint32_t> included, std::span<std::uint32_t> excluded);
    std::vector<std::size_t> PoolsByName() const;

    std::uint32_t _id;
    Config _config;
    std::vector<Slot> _slots;
    /// Component type ids of every entity: those of entity i start at i * _typesPerEntity.
    std::vector<std::uint32_t> _componentTypes;
    std::size_t _typesPerEntity;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<std::unique_ptr<PoolBase>> _pools; ///< Indexed by component type id; null when unused.
    std::vector<std::unique_ptr<Ecs::Filter>> _filters;
    /// Number of a written signature (`FilterSignatures`) -> its filter, one of `_filters`; null when
    /// this world has not been asked for it yet.
    std::vector<Ecs::Filter*> _filtersBySignature;
};

/// The alive world with this identifier, or null (0, never issued, or destroyed).
World* FindWorld(std::uint32_t id);

/// The life test of a handle: its world exists, and the world's slot still holds that same entity.
/// A handle of a destroyed world answers false, never touching freed memory.
bool IsAlive(Entity entity);

template <class T> Pool<T>& World::PoolOf() {
    const std::uint32_t typeId = ComponentTypeId<T>();
    if (typeId >= _pools.size()) [[unlikely]] {
        _pools.resize(typeId + 1);
    }
    if (!_pools[typeId]) [[unlikely]] {
        _pools[typeId] = std::make_unique<Pool<T>>(typeId, _id);
        _pools[typeId]->Reserve(_config.entities);
    }
    return static_cast<Pool<T>&>(*_pools[typeId]);
}

template <class T> const Pool<T>* World::FindPool() const {
    const std::uint32_t typeId = ComponentTypeId<T>();
    return typeId < _pools.size() ? static_cast<const Pool<T>*>(_pools[typeId].get()) : nullptr;
}

template <class T> inline T& World::Get(Entity entity) {
    // First, the entity that a loop over a filter including T visits, while it stays in the filter: it
    // has its T. In such a loop the compiler sees this test hold, so that nothing else is left of `Get`.
    // Else, one read of the table of the pool of T reached last, whose generation and world prove that
    // the component is this entity's (only alive entities have components). The type's number and the
    // world's pools are not read. An entity of another world is the caller's fault, stopped in a debug
    // build; a release build reaches that entity's own T.
    assert((entity.IsNull() || entity.worldId == _id) && "the entity belongs to another world");
    const Entity* const at = Pool<T>::cursorAt;
    if (at && *at == entity) [[likely]] {
        return Pool<T>::cursorPool->At(entity.index);
    }
    const typename Pool<T>::Hot& hot = Pool<T>::hot;
    const std::uint64_t key = OwnerKey(entity.generation, entity.worldId);
    if (entity.index < hot.size) [[likely]] {
        const ComponentRef& ref = hot.refs[entity.index];
        if (OwnerKey(ref.generation, ref.worldId) == key) [[likely]] {
            return *static_cast<T*>(ref.address);
        }
    }
    return Attach<T>(entity.index, key);
}

template <class T> T& World::Attach(std::uint32_t index, std::uint64_t ownerKey) {
    Pool<T>& pool = PoolOf<T>();
    const std::uint32_t generation = static_cast<std::uint32_t>(ownerKey);
    const Entity entity{index, generation, static_cast<std::uint32_t>(ownerKey >> 32)};
    if (!IsAlive(entity)) [[unlikely]] {
        ReportNotAlive(entity, "Get", TypeName<T>());
        return pool.Throwaway();
    }
    if (!pool.Has(index)) {
        pool.Emplace(index, generation);
        OnAttached(index, pool);
    }
    pool.MakeHot();
    return pool.At(index);
}

template <class T> bool World::Has(Entity entity) const {
    const Pool<T>* pool = FindPool<T>();
    return pool && IsAlive(entity) && pool->Has(entity.index);
}

template <class T> void World::Del(Entity entity) {
    const Pool<T>* pool = FindPool<T>();
    if (pool && IsAlive(entity) && pool->Has(entity.index)) {
        Detach(entity.index, pool->TypeId(), false);
        DestroyIfEmpty(entity.index);
    }
}

template <class T> void World::DelAll() {
    const Pool<T>* pool = FindPool<T>();
    if (!pool) {
        return;
    }
    // Stops once the last T is gone: the slots behind it, used in an earlier frame, hold none.
    for (std::uint32_t slot = 0; slot < pool->SlotCount() && pool->Count() > 0; ++slot) {
        const std::uint32_t owner = pool->OwnerOf(slot);
        if (owner != PoolBase::NoOwner) {
            Detach(owner, pool->TypeId(), false);
            DestroyIfEmpty(owner);
        }
    }
}

template <class T> std::size_t World::Count() const {
    const Pool<T>* pool = FindPool<T>();
    return pool ? pool->Count() : 0;
}

/// The family of the numbers of filter signatures as written (`Inc<A, B>` and `Inc<B, A>` are numbered
/// apart and name the same filter), which index a world's filters.
struct FilterSignatures {};

template <class IncT, class ExcT> FilterView<IncT, ExcT> World::Filter() {
    const std::uint32_t signature = TypeNumber<FilterSignatures, FilterView<IncT, ExcT>>();
    if (signature < _filtersBySignature.size() && _filtersBySignature[signature]) [[likely]] {
        return FilterView<IncT, ExcT>(*_filtersBySignature[signature]);
    }
    return FilterView<IncT, ExcT>(FirstFilter<IncT, ExcT>(signature));
}

template <class IncT, class ExcT> Ecs::Filter& World::FirstFilter(std::uint32_t signature) {
    Ecs::Filter& filter = FilterOf(static_cast<IncT*>(nullptr), static_cast<ExcT*>(nullptr));
    if (signature >= _filtersBySignature.size()) {
        _filtersBySignature.resize(signature + 1, nullptr);
    }
    _filtersBySignature[signature] = &filter;
    return filter;
}

template <class... I, class... E> Ecs::Filter& World::FilterOf(Inc<I...>*, Exc<E...>*) {
    static_assert(sizeof...(I) > 0, "a filter includes at least one component type");
    std::array<std::uint32_t, sizeof...(I)> included{PoolOf<I>().TypeId()...};
    std::array<std::uint32_t, sizeof...(E)> excluded{PoolOf<E>().TypeId()...};
    return FindOrMakeFilter(included, excluded);
}

template <class F> void World::ForEachComponentType(F&& fn) const {
    for (const std::size_t typeId : PoolsByName()) {
        const PoolBase& pool = *_pools[typeId];
        fn(std::string_view(pool.Name()), pool.Count());
    }
}

} // namespace Ecs
