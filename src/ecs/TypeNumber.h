#pragma once

#include <atomic>
#include <cstdint>

namespace Ecs {

/// Numbers of types start at 1; 0 stands for a type not numbered yet.
inline constexpr std::uint32_t UnnumberedType = 0;

/// Small dense numbers per type within a family of types (component types, filter signatures), shared
/// by every world of the process; they index a world's tables. Numbers are handed out on first use, so
/// they differ between runs: never store them.
template <class Family> std::uint32_t NextTypeNumber() {
    static std::atomic<std::uint32_t> next{UnnumberedType};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

/// The number of T in its family, or `UnnumberedType` before T is numbered. A plain global,
/// constant-initialised to 0, so that reading it costs one load and no initialisation check (a
/// function's static would cost a guard check on every call).
template <class Family, class T> inline std::uint32_t typeNumber = UnnumberedType;

/// Numbers T when it has no number yet and returns its number.
template <class Family, class T> [[gnu::noinline]] std::uint32_t NumberType() {
    if (typeNumber<Family, T> == UnnumberedType) {
        typeNumber<Family, T> = NextTypeNumber<Family>();
    }
    return typeNumber<Family, T>;
}

/// Numbers every type a program names before `main`, so that `TypeNumber` finds the number set. A type
/// first used by another file's static initialiser is numbered on that use.
template <class Family, class T> inline const std::uint32_t typeNumbered = NumberType<Family, T>();

/// The number of T in its family, numbering it on first use.
template <class Family, class T> std::uint32_t TypeNumber() {
    (void)&typeNumbered<Family, T>;
    const std::uint32_t number = typeNumber<Family, T>;
    return number != UnnumberedType ? number : NumberType<Family, T>();
}

} // namespace Ecs
