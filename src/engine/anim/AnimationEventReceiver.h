#pragma once

#include "engine/scene/Behaviour.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// A behaviour whose methods animation events call by name: it lists its handlers once (usually
/// when it is made), and an animator on the same object calls the one an event names when its
/// clip passes the event's time.
class AnimationEventReceiver : public Behaviour {
public:
    /// Calls the handler registered for `function`; false when there is none.
    bool Receive(std::string_view function);

protected:
    /// Makes `handler` answer events that name `function` (a second one for the same name replaces it).
    void HandleEvent(std::string function, std::function<void()> handler);

private:
    std::vector<std::pair<std::string, std::function<void()>>> _handlers;
};

} // namespace Engine
