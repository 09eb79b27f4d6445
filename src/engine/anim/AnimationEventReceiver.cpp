/*
 * Matches event names to handlers by a linear search of `_handlers`; a repeated name replaces its
 * handler in place, so a name has one entry and the search can stop at the first match.
 */
#include "engine/anim/AnimationEventReceiver.h"

namespace Engine {

bool AnimationEventReceiver::Receive(std::string_view function) {
    for (auto& [name, handler] : _handlers) {
        if (name == function) {
            handler();
            return true;
        }
    }
    return false;
}

void AnimationEventReceiver::HandleEvent(std::string function, std::function<void()> handler) {
    for (auto& [name, existing] : _handlers) {
        if (name == function) {
            existing = std::move(handler);
            return;
        }
    }
    _handlers.emplace_back(std::move(function), std::move(handler));
}

} // namespace Engine
