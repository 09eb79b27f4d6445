#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace Ecs {

/// A small dense number per component type, shared by every world of the process; it indexes a world's
/// pools. Numbers are handed out on first use, so they differ between runs: never store them.
inline std::uint32_t NextComponentTypeId() {
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

/// Declared `const` (its result depends on nothing the caller can change) so that the compiler calls it
/// once before a loop instead of checking the initialisation of its number on every `World::Get`.
template <class T> [[gnu::const, gnu::noinline]] std::uint32_t ComponentTypeId() {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "a component type is a plain value type");
    static const std::uint32_t id = NextComponentTypeId();
    return id;
}

} // namespace Ecs
