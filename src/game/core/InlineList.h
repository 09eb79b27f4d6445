#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace Tavrine {

/// A list that keeps its first `Capacity` items in place and moves them all to the heap only when
/// more come, so that a record made and removed every frame costs no allocation while it stays small.
template <class T, std::size_t Capacity> class InlineList {
public:
    static_assert(Capacity > 0);

    std::size_t size() const { return Spilled() ? _heap.size() : _count; }
    bool empty() const { return size() == 0; }

    T* begin() { return Spilled() ? _heap.data() : _inline.data(); }
    T* end() { return begin() + size(); }
    const T* begin() const { return Spilled() ? _heap.data() : _inline.data(); }
    const T* end() const { return begin() + size(); }
    T& operator[](std::size_t i) { return begin()[i]; }
    const T& operator[](std::size_t i) const { return begin()[i]; }

    void push_back(const T& item) {
        if (!Spilled() && _count < Capacity) {
            _inline[_count++] = item;
            return;
        }
        Spill();
        _heap.push_back(item);
    }

    /// Keeps the first `count` items; new ones are `T{}`.
    void resize(std::size_t count) {
        if (!Spilled() && count <= Capacity) {
            for (std::size_t i = _count; i < count; ++i)
                _inline[i] = T{};
            _count = count;
            return;
        }
        Spill();
        _heap.resize(count);
    }

    void clear() {
        _heap.clear();
        _count = 0;
    }

private:
    /// Once spilled, every item is on the heap and `_count` is 0; emptied, the list is in place again.
    bool Spilled() const { return !_heap.empty(); }
    void Spill() {
        if (Spilled())
            return;
        _heap.reserve(Capacity * 2);
        _heap.assign(_inline.begin(), _inline.begin() + _count);
        _count = 0;
    }

    std::array<T, Capacity> _inline {};
    std::size_t _count = 0;
    std::vector<T> _heap;
};

} // namespace Tavrine
