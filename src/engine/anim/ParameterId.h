#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

/// The identifier of an animator parameter or state, computed from its name (32-bit FNV-1a).
/// Code and content refer to parameters by these identifiers; the same name always gives the same one.
constexpr std::int32_t ParameterId(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= std::uint8_t(c);
        hash *= 16777619u;
    }
    return std::int32_t(hash);
}

} // namespace Engine
