#pragma once

#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <string_view>

namespace Engine {

/// One thing the player (or a script) did; the window and scripted input both produce these.
/// Positions are in pixels with the origin at the bottom-left corner of the window, y up.
struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };

    static constexpr std::size_t kMaxKeyName = 23;

    Type type = Type::PointerMove;
    glm::vec2 position{0};                   ///< Pointer position after the event (pointer events).
    glm::vec2 delta{0};                      ///< Pointer movement in pixels, y up (PointerMove).
    std::array<char, kMaxKeyName + 1> key{}; ///< Key name such as "F2" or "9" (key events).

    static InputEvent PointerDown(glm::vec2 position) { return {Type::PointerDown, position, {0, 0}, {}}; }
    static InputEvent PointerUp(glm::vec2 position) { return {Type::PointerUp, position, {0, 0}, {}}; }
    static InputEvent PointerMove(glm::vec2 position, glm::vec2 delta) {
        return {Type::PointerMove, position, delta, {}};
    }
    /// A key event; names longer than kMaxKeyName are cut.
    static InputEvent Key(Type type, std::string_view name);

    std::string_view KeyName() const { return {key.data()}; }
};

inline InputEvent InputEvent::Key(Type type, std::string_view name) {
    InputEvent event;
    event.type = type;
    const std::size_t length = name.size() < kMaxKeyName ? name.size() : kMaxKeyName;
    for (std::size_t i = 0; i < length; ++i) {
        event.key[i] = name[i];
    }
    return event;
}

} // namespace Engine
