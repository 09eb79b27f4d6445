/*
 * Raises each click or press as an entity of its own in the attached world, which is kept by id
 * and looked up on every call, so a destroyed world leaves no dangling pointer.
 */
#include "engine/ui/UiEvents.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Invariant.h"

#include <fmt/format.h>

namespace Engine {

void UiEmitter::Attach(Ecs::Systems& systems) {
    _worldId = systems.GetWorld().Id();
    systems.DelAfterLast<UiClickEvent>().DelAfterLast<UiPointerDownEvent>();
}

void UiEmitter::Click(std::string_view widgetName) {
    Raise<UiClickEvent>(widgetName);
}

void UiEmitter::PointerDown(std::string_view widgetName) {
    Raise<UiPointerDownEvent>(widgetName);
}

bool UiEmitter::IsAttached() const {
    return Ecs::FindWorld(_worldId) != nullptr;
}

template <class Event> void UiEmitter::Raise(std::string_view widgetName) {
    Ecs::World* world = Ecs::FindWorld(_worldId);
    if (!world) {
        // The message is made only here: a click is raised every frame it happens, and must not allocate.
        Invariant(false,
                  fmt::format("the interface event of \"{}\" needs an emitter attached to a live world",
                              widgetName));
        // If Invariant returns, this keeps the null world from being dereferenced below.
        return;
    }
    // The event's string copies the name, so the caller's view need not outlive the call.
    world->Get<Event>(world->NewEntity()).widgetName = widgetName;
}

} // namespace Engine
