#pragma once

#include "ecs/TypeName.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Ecs {

class Filter;

/// The storage of one component type in one world, without its type. Each attached component lives in
/// a slot; a slot never moves, so a reference to a component stays valid until that component is
/// removed, whatever happens to the components of other entities. Freed slots are reused first, which
/// keeps the used slots packed for iteration.
class PoolBase {
public:
    static constexpr std::uint32_t NoOwner = UINT32_MAX;

    PoolBase(std::uint32_t typeId, std::string name) : _typeId(typeId), _name(std::move(name)) {}
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;
    virtual ~PoolBase() = default;

    /// Whether the entity in slot `entityIndex` of the world has this component.
    bool Has(std::uint32_t entityIndex) const {
        return entityIndex < _refs.size() && _refs[entityIndex].address != nullptr;
    }
    /// The component of the entity in slot `entityIndex` when that slot's entity of `generation` has
    /// one, else null: one read, which also proves the entity alive (only alive entities have components).
    void* FindLive(std::uint32_t entityIndex, std::uint32_t generation) const {
        return entityIndex < _refs.size() && _refs[entityIndex].generation == generation
                   ? _refs[entityIndex].address
                   : nullptr;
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

    /// Filters that list this type among their included, and excluded, types.
    std::vector<Filter*> including;
    std::vector<Filter*> excluding;

protected:
    void* AddressOf(std::uint32_t entityIndex) const { return _refs[entityIndex].address; }
    std::size_t AddressCount() const { return _refs.size(); }

    /// Reserves a slot for an entity that has no component yet; `Place` records its address.
    std::uint32_t AcquireSlot(std::uint32_t entityIndex) {
        if (entityIndex >= _refs.size()) {
            const std::size_t size = std::max<std::size_t>(entityIndex + 1, _refs.size() * 2);
            _refs.resize(size);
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
        _refs[entityIndex] = {address, generation};
        ++_count;
    }

    /// Gives back a slot that `AcquireSlot` returned and `Place` did not fill.
    void ReturnSlot(std::uint32_t slot) { _freeSlots.push_back(slot); }

    /// Frees the slot of an entity's component and returns it.
    std::uint32_t ReleaseSlot(std::uint32_t entityIndex) {
        const std::uint32_t slot = _slots[entityIndex];
        _refs[entityIndex] = {};
        _owners[slot] = NoOwner;
        _freeSlots.push_back(slot);
        --_count;
        return slot;
    }

private:
    struct Ref {
        void* address = nullptr;      ///< Null when the entity has no component here.
        std::uint32_t generation = 0; ///< The owning entity's generation; 0 when absent.
    };

    std::uint32_t _typeId;
    std::string _name;
    std::vector<Ref> _refs;             ///< Entity index -> its component.
    std::vector<std::uint32_t> _slots;  ///< Entity index -> slot of its component, when present.
    std::vector<std::uint32_t> _owners; ///< Slot -> entity index, or NoOwner.
    std::vector<std::uint32_t> _freeSlots;
    std::size_t _count = 0;
};

/// Paged storage of components of type T.
template <class T> class Pool final : public PoolBase {
public:
    /// Components per page: about 16 KiB per page, at least 16 components.
    static constexpr std::size_t PageSize = std::bit_floor(std::max<std::size_t>(16, 16384 / sizeof(T)));

    explicit Pool(std::uint32_t typeId) : PoolBase(typeId, TypeName<T>()) {}

    ~Pool() override {
        for (std::uint32_t slot = 0; slot < SlotCount(); ++slot) {
            if (OwnerOf(slot) != NoOwner) {
                SlotAddress(slot)->~T();
            }
        }
    }

    /// The component of an entity, or null.
    T* Find(std::uint32_t entityIndex) {
        return entityIndex < AddressCount() ? static_cast<T*>(AddressOf(entityIndex)) : nullptr;
    }
    /// The component of an entity that has one.
    T& At(std::uint32_t entityIndex) { return *static_cast<T*>(AddressOf(entityIndex)); }
    const T& At(std::uint32_t entityIndex) const { return *static_cast<const T*>(AddressOf(entityIndex)); }

    /// Attaches `T{}` to an entity (alive, of `generation`) that has no T.
    T& Emplace(std::uint32_t entityIndex, std::uint32_t generation) {
        const std::uint32_t slot = AcquireSlot(entityIndex);
        try {
            if (slot / PageSize >= _pages.size()) {
                _pages.push_back(std::make_unique<Page>());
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
    struct Page {
        alignas(T) std::byte bytes[sizeof(T) * PageSize];
    };

    std::byte* RawAddress(std::uint32_t slot) const {
        return _pages[slot / PageSize]->bytes + (slot % PageSize) * sizeof(T);
    }
    T* SlotAddress(std::uint32_t slot) const { return std::launder(reinterpret_cast<T*>(RawAddress(slot))); }

    std::vector<std::unique_ptr<Page>> _pages;
};

} // namespace Ecs
