#pragma once

#include <cstdint>
#include <functional>

namespace Ecs {

/// A handle of an entity: its slot, the slot's generation when the handle was made, and its world.
/// The default value is the null entity, which refers to nothing. Test a held handle with
/// `IsAlive` (World.h) before using it.
struct Entity {
    std::uint32_t index = 0;      ///< Slot in the world's entity table.
    std::uint32_t generation = 0; ///< Generation of the slot; 0 never names a live entity.
    std::uint32_t worldId = 0;    ///< Identifier of the owning world; 0 for the null entity.

    bool IsNull() const { return worldId == 0; }
    friend bool operator==(const Entity&, const Entity&) = default;
};

inline constexpr Entity NullEntity{};

} // namespace Ecs

template <> struct std::hash<Ecs::Entity> {
    std::size_t operator()(const Ecs::Entity& e) const noexcept {
        return (std::size_t(e.worldId) << 48) ^ (std::size_t(e.generation) << 24) ^ e.index;
    }
};
