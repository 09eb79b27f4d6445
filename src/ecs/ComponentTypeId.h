#pragma once

#include "ecs/TypeNumber.h"

#include <cstdint>
#include <type_traits>

namespace Ecs {

/// The family of the numbers of component types, which index a world's pools.
struct ComponentTypes {};

/// The number of the component type T, numbering it on first use.
template <class T> std::uint32_t ComponentTypeId() {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "a component type is a plain value type");
    return TypeNumber<ComponentTypes, T>();
}

} // namespace Ecs
