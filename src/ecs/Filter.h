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
#include <utility>
#include <vector>

namespace Ecs {

class World;

/// The component types an entity must have, for `World::Filter`.
template <class... T> struct Inc {};
/// The component types an entity must not have, for `World::Filter`.
template <class... T> struct Exc {};

template <class IncT, class ExcT = Exc<>> class FilterView;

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
    /// compiler keeps in a register; the end mark after the members stops the skipping of gaps, so that
    /// a step tests the end once.
    class Iterator {
    public:
        explicit Iterator(Filter& filter)
            : _filter(&filter), _at(filter._dense.data()), _end(_at + filter.MemberCount()) {
            ++filter._lockCount;
            SkipLeft();
        }
        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;
        ~Iterator() { _filter->Unlock(); }

        Entity operator*() const { return *_at; }
        /// The place of the current entity among the members.
        const Entity* Place() const { return _at; }
        Iterator& operator++() {
            ++_at;
            SkipLeft();
            return *this;
        }
        bool operator!=(End) const { return _at != _end; }
        bool operator==(End) const { return _at == _end; }

    private:
        void SkipLeft() {
            while (__builtin_expect(_at->generation == 0, 0)) {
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
    std::size_t Count() const { return MemberCount() + _joined.size() - _leftCount; }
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
    template <class IncT, class ExcT> friend class FilterView;

    /// The pool of T when T is an included type, else null.
    template <class T> Pool<T>* IncludedPool() const;

    /// Room for `capacity` members and for the entity indices of the first `entities` slots.
    Filter(std::vector<PoolBase*> included, std::vector<PoolBase*> excluded, std::size_t capacity,
           std::size_t entities);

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
    /// Follows the members in `_dense`: not an entity (its world is 0), but of a generation that is not 0.
    static constexpr Entity EndMark{0, 1, 0};

    /// Entries of `_dense` before its end mark.
    std::size_t MemberCount() const { return _dense.size() - 1; }
    /// The member at a position of `_sparse`: in `_dense`, or past its members in `_joined`.
    Entity& At(std::size_t position) {
        return position < MemberCount() ? _dense[position] : _joined[position - MemberCount()];
    }

    /// Members, then `EndMark`; an entry with generation 0 left during a loop.
    std::vector<Entity> _dense;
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

/// The filter that `World::Filter<Inc<I...>, Exc<E...>>()` returns, seen with its included types: a loop
/// over it tells `World::Get` which entity it visits, so that getting that entity's components of those
/// types checks nothing (the filter guarantees them) and reads no table. Stands for the `Filter` itself:
/// converts to it, and its address is the filter's, for keeping; a loop over a kept `Filter&` works the
/// same, with a checked `Get`.
template <class... I, class... E> class FilterView<Inc<I...>, Exc<E...>> {
public:
    class Iterator {
    public:
        explicit Iterator(Filter& filter) : _walk(filter), _pools{filter.IncludedPool<I>()...} {}
        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;
        ~Iterator() { ((Pool<I>::cursorAt = nullptr), ...); }

        Entity operator*() const {
            Point(std::index_sequence_for<I...>{});
            return *_walk;
        }
        Iterator& operator++() {
            ++_walk;
            return *this;
        }
        bool operator!=(Filter::End end) const { return _walk != end; }
        bool operator==(Filter::End end) const { return _walk == end; }

    private:
        /// Both cursors of each type at once: whichever loop wrote them last, they agree.
        template <std::size_t... N> void Point(std::index_sequence<N...>) const {
            ((Pool<I>::cursorAt = _walk.Place(), Pool<I>::cursorPool = std::get<N>(_pools)), ...);
        }

        Filter::Iterator _walk;
        std::tuple<Pool<I>*...> _pools;
    };

    explicit FilterView(Filter& filter) : _filter(&filter) {}
    operator Filter&() const { return *_filter; }
    Filter* operator&() const { return _filter; }

    Iterator begin() const { return Iterator(*_filter); }
    Filter::End end() const { return {}; }
    std::size_t Count() const { return _filter->Count(); }
    bool Empty() const { return _filter->Empty(); }
    /// See `Filter::Each`.
    template <class... T, class F> void Each(F&& fn) const { _filter->Each<T...>(std::forward<F>(fn)); }

private:
    Filter* _filter;
};

} // namespace Ecs
