/*
 * Turns a queue of pointer and key events into state that stays fixed for a frame. Push only
 * stores events; BeginFrame clears the last frame's edges and movement, then applies the queue in
 * order. Held states carry over from frame to frame, while down and up last for one. The queries
 * only read the result.
 */
#include "engine/input/Input.h"

namespace Engine {

Input::Input() {
    _queue.reserve(64);
    _keys.reserve(32);
}

void Input::Push(const InputEvent& event) {
    _queue.push_back(event);
}

void Input::BeginFrame() {
    _pointerDown = false;
    _pointerUp = false;
    _movement = {0, 0};
    for (KeyState& key : _keys) {
        key.down = false;
        key.up = false;
    }
    // A press and a release queued in the same frame both count: down and up are true and held is
    // false, so a quick click is not lost.
    for (const InputEvent& event : _queue) {
        Apply(event);
    }
    _queue.clear();
}

void Input::Apply(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::PointerDown:
        _pointerPosition = event.position;
        // A second press without a release between them moves the pointer but gives no new edge.
        if (!_pointerHeld) {
            _pointerHeld = true;
            _pointerDown = true;
        }
        break;
    case InputEvent::Type::PointerUp:
        _pointerPosition = event.position;
        if (_pointerHeld) {
            _pointerHeld = false;
            _pointerUp = true;
        }
        break;
    case InputEvent::Type::PointerMove:
        _pointerPosition = event.position;
        // Moves add up, so several small ones in a frame count as one.
        _movement += event.delta;
        break;
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
        KeyState* key = FindKey(event.KeyName());
        if (key == nullptr) {
            // A key gets its entry at its first event and keeps it. It starts as not held, so a
            // release with no press before it gives no edge.
            _keys.push_back({event, false, false, false});
            key = &_keys.back();
        }
        const bool pressed = event.type == InputEvent::Type::KeyDown;
        // Repeated KeyDown events of a held key give no further down edge.
        if (pressed && !key->held) {
            key->down = true;
        }
        if (!pressed && key->held) {
            key->up = true;
        }
        key->held = pressed;
        break;
    }
    }
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") {
        // A move of 30 pixels to the right gives 3.
        return _movement.x * kAxisPerPixel;
    }
    if (name == "Mouse Y") {
        return _movement.y * kAxisPerPixel;
    }
    return 0;
}

Input::KeyState* Input::FindKey(std::string_view name) {
    for (KeyState& key : _keys) {
        if (key.event.KeyName() == name) {
            return &key;
        }
    }
    return nullptr;
}

const Input::KeyState* Input::FindKey(std::string_view name) const {
    // The search changes nothing, so both versions can share one loop.
    return const_cast<Input*>(this)->FindKey(name);
}

bool Input::GetKeyDown(std::string_view name) const {
    const KeyState* key = FindKey(name);
    return key != nullptr && key->down;
}

bool Input::GetKey(std::string_view name) const {
    const KeyState* key = FindKey(name);
    return key != nullptr && key->held;
}

bool Input::GetKeyUp(std::string_view name) const {
    const KeyState* key = FindKey(name);
    return key != nullptr && key->up;
}

} // namespace Engine
