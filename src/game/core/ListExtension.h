#pragma once

#include "engine/core/Random.h"

#include <concepts>
#include <ranges>
#include <span>
#include <stdexcept>
#include <utility>

/// Random choice and shuffling over arrays and lists, drawing from the engine's generator.
namespace Tavrine::ListExtension {

/// An item that reports the weight of items of its type: `first.Get(item)`. The weights of an
/// array are all read through its first item, as one implementation serves the whole array.
template <class T>
concept IPropability = requires(T& first, T& item) {
    { first.Get(item) } -> std::convertible_to<float>;
};

namespace Detail {
template <class Weight> int ChooseWeighted(int count, Weight&& weight, Engine::Random& random) {
    float sum = 0;
    for (int j = 0; j < count; ++j)
        sum += weight(j);
    float r = sum * random.Value();
    for (int j = 0; j < count; ++j) {
        float w = weight(j);
        if (r < w) // ties go forward to the next index
            return j;
        r -= w;
    }
    return count - 1;
}
} // namespace Detail

/// Weighted choice of an index: -1 for no weights, the last index when the draw runs past all
/// weights (so the last item may be chosen whatever its weight).
inline int ChooseId(std::span<const float> probs, Engine::Random& random) {
    return Detail::ChooseWeighted(
        int(probs.size()), [&](int j) { return probs[std::size_t(j)]; }, random);
}

template <std::ranges::random_access_range R>
requires IPropability<std::ranges::range_value_t<R>>
int ChooseId(R& items, Engine::Random& random) {
    return Detail::ChooseWeighted(
        int(std::ranges::size(items)), [&](int j) { return float(items[0].Get(items[std::size_t(j)])); },
        random);
}

/// `probs[ChooseId(probs)]`; an empty input throws std::out_of_range.
inline float Choose(std::span<const float> probs, Engine::Random& random) {
    int id = ChooseId(probs, random);
    if (id < 0)
        throw std::out_of_range("ListExtension.Choose: no weights");
    return probs[std::size_t(id)];
}

/// The item at a uniform index; an empty input throws std::out_of_range (callers check first).
template <std::ranges::random_access_range R> auto& GetRandItem(R& items, Engine::Random& random) {
    if (std::ranges::empty(items))
        throw std::out_of_range("ListExtension.GetRandItem: empty list");
    return items[std::size_t(random.Range(0, int(std::ranges::size(items))))];
}

template <std::ranges::random_access_range R> auto& GetLastItem(R& items) {
    if (std::ranges::empty(items))
        throw std::out_of_range("ListExtension.GetLastItem: empty array");
    return items[std::ranges::size(items) - 1];
}

/// For each position in order, swaps it with a position drawn from the whole range.
template <std::ranges::random_access_range R> void Shuffle(R& items, Engine::Random& random) {
    const int count = int(std::ranges::size(items));
    for (int i = 0; i < count; ++i)
        std::swap(items[std::size_t(i)], items[std::size_t(random.Range(0, count))]);
}

} // namespace Tavrine::ListExtension
