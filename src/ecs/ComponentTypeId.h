#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace Ecs {

/// Numbers of component types start at 1; 0 stands for a type not numbered yet.
inline constexpr std::uint32_t UnnumberedType = 0;

/// A small dense number per component type, shared by every world of the process; it indexes a world's
/// pools. Numbers are handed out on first use, so they differ between runs: never store them.
inline std::uint32_t NextComponentTypeId() {
    static std::atomic<std::uint32_t> next{UnnumberedType};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

/// The number of T, or `UnnumberedType` before T is numbered. A plain global, constant-initialised to 0,
/// so that reading it costs one load and no initialisation check (a function's static would cost a
/// guard check on every call).
template <class T> inline std::uint32_t componentTypeNumber = UnnumberedType;

/// Numbers T when it has no number yet and returns its number.
template <class T> [[gnu::noinline]] std::uint32_t NumberComponentType() {
    if (componentTypeNumber<T> == UnnumberedType) {
        componentTypeNumber<T> = NextComponentTypeId();
    }
    return componentTypeNumber<T>;
}

/// Numbers every component type a program names before `main`, so that `ComponentTypeId` finds the
/// number set. A type first used by another file's static initialiser is numbered on that use.
template <class T> inline const std::uint32_t componentTypeNumbered = NumberComponentType<T>();

/// The number of T, numbering it on first use.
template <class T> std::uint32_t ComponentTypeId() {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "a component type is a plain value type");
    (void)&componentTypeNumbered<T>;
    const std::uint32_t number = componentTypeNumber<T>;
    return number != UnnumberedType ? number : NumberComponentType<T>();
}

} // namespace Ecs
