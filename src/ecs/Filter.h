#pragma once

#include "ecs/ComponentTypeId.h"
#include "ecs/Entity.h"
#include "ecs/Invariant.h"
#include "ecs/Pool.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace Ecs {

class World;

/// The component types an entity must have, for `World::Filter`.
template <class... T> struct Inc {};
/// The component types an entity must not have, for `World::Filter`.
template <class... T> struct Exc {};

/// The live set of entities that have every included and none of the excluded component types, kept
/// up to date by its world as components come and go. Iterate it with `for (Entity e : filter)`.
///
/// Changing entities inside a loop is safe: an entity that joins during a loop is seen from the next
/// loop on (once every running loop over the filter has ended), and one that leaves is not visited
/// after it left, even if it rejoins in the same loop. Loops may nest, over the same filter or others.
class Filter {
public:
    struct End {};

    /// Walks the filter's entities; the filter is locked while one exists. While locked, the members
    /// stay where they are (leavers leave gaps, joiners wait aside), so the walk is a pointer that the
    /// compiler keeps in a register.
    class Iterator {
    public:
        explicit Iterator(Filter& filter)
            : _filter(&filter), _at(filter._dense.data()), _end(_at + filter._dense.size()) {
            ++filter._lockCount;
            SkipLeft();
        }
        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;
        ~Iterator() { _filter->Unlock(); }

        Entity operator*() const { return *_at; }
        Iterator& operator++() {
            ++_at;
            SkipLeft();
            return *this;
        }
        bool operator!=(End) const { return _at != _end; }
        bool operator==(End) const { return _at == _end; }

    private:
        void SkipLeft() {
            while (_at != _end && _at->generation == 0) {
                ++_at;
            }
        }

        Filter* _filter;
        const Entity* _at;
        const Entity* _end;
    };

    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    Iterator begin() { return Iterator(*this); }
    End end() { return {}; }

    /// Number of entities in the filter now.
    std::size_t Count() const { return _dense.size() + _joined.size() - _leftCount; }
    bool Empty() const { return Count() == 0; }

    /// Calls `fn(Entity, T&...)` for every entity of the filter with its components of the types T,
    /// which must be included types of the filter (a broken invariant: a release build reports it and
    /// walks nothing). The same walk as
    /// `for (Entity e : filter)` with `world.Get<T>(e)`, without looking the entity up again: changes
    /// inside are just as safe, but `fn` must not remove a T from the entity it is given and then use
    /// that T's reference.
    template <class... T, class F> void Each(F&& fn);

private:
    friend class World;

    /// The pool of T when T is an included type, else null.
    template <class T> Pool<T>* IncludedPool() const;

    Filter(std::vector<PoolBase*> included, std::vector<PoolBase*> excluded, std::size_t capacity);

    bool Contains(std::uint32_t entityIndex) const {
        return entityIndex < _sparse.size() && _sparse[entityIndex] != 0;
    }
    bool Matches(std::uint32_t entityIndex) const;
    bool HasSignature(std::span<const std::uint32_t> included, std::span<const std::uint32_t> excluded) const;
    void Add(Entity entity);
    void Remove(std::uint32_t entityIndex);
    void Unlock();

    std::vector<PoolBase*> _included;
    std::vector<PoolBase*> _excluded;
    /// The member at a position of `_sparse`: in `_dense`, or past its end in `_joined`.
    Entity& At(std::size_t position) {
        return position < _dense.size() ? _dense[position] : _joined[position - _dense.size()];
    }

    std::vector<Entity> _dense;  ///< Members; an entry with generation 0 left during a loop.
    std::vector<Entity> _joined; ///< Members that joined during the current loops; moved to _dense after.
    std::vector<std::uint32_t>
        _sparse;                ///< Entity index -> position in _dense, then _joined, + 1; 0 when absent.
    std::size_t _leftCount = 0; ///< Entries of _dense and _joined left during the current loops.
    int _lockCount = 0;         ///< Loops running over this filter.
};

template <class... T, class F> void Filter::Each(F&& fn) {
    const std::tuple<Pool<T>*...> pools{IncludedPool<T>()...};
    if (!((std::get<Pool<T>*>(pools) != nullptr) && ...)) [[unlikely]] {
        Invariant(false, "Ecs::Filter::Each: not included in the filter:" +
                             ((std::get<Pool<T>*>(pools) ? std::string() : " " + TypeName<T>()) + ...));
        return;
    }
    for (Iterator it(*this); it != End{}; ++it) {
        const Entity entity = *it;
        fn(entity, std::get<Pool<T>*>(pools)->At(entity.index)...);
    }
}

template <class T> Pool<T>* Filter::IncludedPool() const {
    const std::uint32_t typeId = ComponentTypeId<T>();
    for (PoolBase* pool : _included) {
        if (pool->TypeId() == typeId) {
            return static_cast<Pool<T>*>(pool);
        }
    }
    return nullptr;
}

} // namespace Ecs
