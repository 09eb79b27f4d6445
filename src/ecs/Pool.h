#pragma once

#include "ecs/Entity.h"
#include "ecs/TypeName.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace Ecs {

class Filter;

/// Where the component of one entity lives in its pool. Its generation and world sit in the order of
/// `Entity`'s, so that `World::Get` proves in one comparison that the component is that entity's.
struct ComponentRef {
    void* address = nullptr;      ///< Null when the entity has no component here.
    std::uint32_t generation = 0; ///< The owning entity's generation; 0 (never an entity's) when absent.
    std::uint32_t worldId = 0;    ///< The pool's world.
};

/// The storage of one component type in one world, without its type. Each attached component lives in
/// a slot; a slot never moves, so a reference to a component stays valid until that component is
/// removed, whatever happens to the components of other entities. Freed slots are reused first, which
/// keeps the used slots packed for iteration.
class PoolBase {
public:
    static constexpr std::uint32_t NoOwner = UINT32_MAX;

    PoolBase(std::uint32_t typeId, std::string name, std::uint32_t worldId)
        : _typeId(typeId), _worldId(worldId), _name(std::move(name)) {}
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;
    virtual ~PoolBase() = default;

    /// Whether the entity in slot `entityIndex` of the world has this component.
    bool Has(std::uint32_t entityIndex) const {
        return entityIndex < _refs.size() && _refs[entityIndex].generation != 0;
    }
    std::size_t Count() const { return _count; }
    std::uint32_t TypeId() const { return _typeId; }
    const std::string& Name() const { return _name; }

    /// Number of component slots ever used; `OwnerOf` tells which of them hold a component.
    std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(_owners.size()); }
    /// Entity index owning the slot, or `NoOwner` when the slot is free.
    std::uint32_t OwnerOf(std::uint32_t slot) const { return _owners[slot]; }

    /// Destroys the component of an entity that has one.
    virtual void Erase(std::uint32_t entityIndex) = 0;

    /// Makes room for the components of the first `entities` entity slots, so that attaching and
    /// removing them allocates nothing but the component pages.
    void Reserve(std::size_t entities) {
        _refs.reserve(entities);
        _slots.reserve(entities);
        _owners.reserve(entities);
        _freeSlots.reserve(entities);
    }

    /// Filters that list this type among their included, and excluded, types.
    std::vector<Filter*> including;
    std::vector<Filter*> excluding;

protected:
    /// Entity index -> its component; valid until the pool attaches its next component.
    const ComponentRef* Refs() const { return _refs.data(); }
    std::uint32_t RefCount() const { return static_cast<std::uint32_t>(_refs.size()); }
    void* AddressOf(std::uint32_t entityIndex) const {
        assert(Has(entityIndex));
        return _refs[entityIndex].address;
    }

    /// Reserves a slot for an entity that has no component yet; `Place` records it.
    std::uint32_t AcquireSlot(std::uint32_t entityIndex) {
        if (entityIndex >= _refs.size()) {
            const std::size_t size = std::max<std::size_t>(entityIndex + 1, _refs.size() * 2);
            _refs.resize(size, Absent());
            _slots.resize(size, 0);
        }
        std::uint32_t slot;
        if (_freeSlots.empty()) {
            slot = static_cast<std::uint32_t>(_owners.size());
            _owners.push_back(NoOwner);
        } else {
            slot = _freeSlots.back();
            _freeSlots.pop_back();
        }
        return slot;
    }

    void Place(std::uint32_t entityIndex, std::uint32_t generation, std::uint32_t slot, void* address) {
        _owners[slot] = entityIndex;
        _slots[entityIndex] = slot;
        _refs[entityIndex] = {address, generation, _worldId};
        ++_count;
    }

    /// Gives back a slot that `AcquireSlot` returned and `Place` did not fill.
    void ReturnSlot(std::uint32_t slot) { _freeSlots.push_back(slot); }

    /// Frees the slot of an entity's component and returns it.
    std::uint32_t ReleaseSlot(std::uint32_t entityIndex) {
        assert(Has(entityIndex));
        const std::uint32_t slot = _slots[entityIndex];
        _refs[entityIndex] = Absent();
        _owners[slot] = NoOwner;
        _freeSlots.push_back(slot);
        --_count;
        return slot;
    }

private:
    ComponentRef Absent() const { return {nullptr, 0, _worldId}; }

    std::uint32_t _typeId;
    std::uint32_t _worldId;
    std::string _name;
    std::vector<ComponentRef> _refs;    ///< Entity index -> its component.
    std::vector<std::uint32_t> _slots;  ///< Entity index -> slot of its component, when present.
    std::vector<std::uint32_t> _owners; ///< Slot -> entity index, or NoOwner.
    std::vector<std::uint32_t> _freeSlots;
    std::size_t _count = 0;
};

/// A page of a pool of T: the storage of `PageSize` components.
template <class T, std::size_t PageSize> struct ComponentPage {
    alignas(T) std::byte bytes[sizeof(T) * PageSize];
};

/// Paged storage of components of type T.
template <class T> class Pool final : public PoolBase {
public:
    /// Components per page: about 16 KiB per page, at least 16 components.
    static constexpr std::size_t PageSize = std::bit_floor(std::max<std::size_t>(16, 16384 / sizeof(T)));
    using Page = ComponentPage<T, PageSize>;

    /// The table of the pool of T that `World::Get` reached last on this thread, which it reads first;
    /// renewed whenever that pool attaches a component, cleared when that pool goes.
    struct Hot {
        const ComponentRef* refs = nullptr;
        std::uint32_t size = 0; ///< Entries of `refs`.
    };
    static inline thread_local Hot hot{};

    /// The entity that a loop over a filter including T handed out last on this thread, and the pool
    /// of T of that filter's world, both written by that loop, for `World::Get` to take the entity's T
    /// without checks: `cursorAt` is the entity's place among the filter's members, which stays put while
    /// the loop runs and holds the entity for as long as the entity stays in the filter, and so has its
    /// T. Every loop over a filter including T clears `cursorAt` when it ends.
    static inline thread_local const Entity* cursorAt = nullptr;
    static inline thread_local const Pool* cursorPool = nullptr;

    Pool(std::uint32_t typeId, std::uint32_t worldId) : PoolBase(typeId, TypeName<T>(), worldId) {}

    ~Pool() override {
        for (std::uint32_t slot = 0; slot < SlotCount(); ++slot) {
            if (OwnerOf(slot) != NoOwner) {
                SlotAddress(slot)->~T();
            }
        }
        for (Page* page : _pages) {
            delete page;
        }
        if (hot.refs == Refs()) {
            hot = {};
        }
    }

    /// Makes this pool the one that `World::Get` reads first.
    void MakeHot() const { hot = {Refs(), RefCount()}; }

    /// The component of an entity that has one.
    T& At(std::uint32_t entityIndex) const { return *static_cast<T*>(AddressOf(entityIndex)); }

    /// A fresh `T{}` that belongs to no entity, for a caller that broke an invariant to write to;
    /// valid until the next call.
    T& Throwaway() { return _throwaway.emplace(); }

    /// Attaches `T{}` to an entity (alive, of `generation`) that has no T.
    T& Emplace(std::uint32_t entityIndex, std::uint32_t generation) {
        const std::uint32_t slot = AcquireSlot(entityIndex);
        try {
            if (slot / PageSize >= _pages.size()) {
                _pages.reserve(_pages.size() + 1);
                _pages.push_back(new Page);
            }
            T* component = ::new (static_cast<void*>(RawAddress(slot))) T{};
            Place(entityIndex, generation, slot, component);
            return *component;
        } catch (...) {
            ReturnSlot(slot);
            throw;
        }
    }

    void Erase(std::uint32_t entityIndex) override { SlotAddress(ReleaseSlot(entityIndex))->~T(); }

private:
    std::byte* RawAddress(std::uint32_t slot) const {
        return _pages[slot / PageSize]->bytes + (slot % PageSize) * sizeof(T);
    }
    T* SlotAddress(std::uint32_t slot) const { return std::launder(reinterpret_cast<T*>(RawAddress(slot))); }

    std::vector<Page*> _pages; ///< Owned; a page is never freed before the pool.
    std::optional<T> _throwaway;
};

} // namespace Ecs
