#pragma once

#include "engine/input/InputEvent.h"

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace Engine {

/// The player's input as the game reads it: the primary pointer (mouse button 0 or the first
/// finger), the movement axes and the keys. Events queue up during a frame (from the window or
/// from scripted input, through the same Push) and take effect together in BeginFrame, step 1
/// of the frame, so every query answers the same thing for the whole frame.
///
/// The axes "Mouse X" and "Mouse Y" are the pointer movement since the last frame in pixels
/// times kAxisPerPixel (0.1, the default mouse sensitivity of desktop engines), positive to the
/// right and up. A camera sensitivity of 3 degrees per axis unit thus turns 0.3 degrees per pixel.
class Input {
public:
    static constexpr float kAxisPerPixel = 0.1f;

    Input();

    /// Queues an event for the next BeginFrame.
    void Push(const InputEvent& event);
    /// Applies the queued events: this frame's presses, releases, movement and key edges.
    void BeginFrame();
    /// The events queued for the next BeginFrame (what an input recorder writes down).
    const std::vector<InputEvent>& Pending() const { return _queue; }

    /// True in the frame the pointer went down. Only button 0 (the primary pointer) exists.
    bool GetMouseButtonDown(int button) const { return button == 0 && _pointerDown; }
    /// True while the pointer is held, from its press frame to the frame before its release.
    bool GetMouseButton(int button) const { return button == 0 && _pointerHeld; }
    /// True in the frame the pointer went up.
    bool GetMouseButtonUp(int button) const { return button == 0 && _pointerUp; }
    /// Pointer position in pixels, origin bottom-left, y up.
    glm::vec2 MousePosition() const { return _pointerPosition; }
    /// "Mouse X" or "Mouse Y" (see the class comment); 0 for any other name.
    float GetAxis(std::string_view name) const;

    /// True in the frame key `name` went down ("F2", "F3", "9" for the digit of the main row).
    bool GetKeyDown(std::string_view name) const;
    /// True while key `name` is held.
    bool GetKey(std::string_view name) const;
    /// True in the frame key `name` went up.
    bool GetKeyUp(std::string_view name) const;

private:
    struct KeyState {
        InputEvent event; ///< Holds the key's name.
        bool held = false;
        bool down = false;
        bool up = false;
    };

    void Apply(const InputEvent& event);
    KeyState* FindKey(std::string_view name);
    const KeyState* FindKey(std::string_view name) const;

    std::vector<InputEvent> _queue;
    std::vector<KeyState> _keys;
    glm::vec2 _pointerPosition{0};
    glm::vec2 _movement{0};
    bool _pointerHeld = false;
    bool _pointerDown = false;
    bool _pointerUp = false;
};

} // namespace Engine
