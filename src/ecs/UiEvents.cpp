/*
 * Raises interface events as one new entity each, whose event component `Get` attaches. The
 * emitter keeps the world's identifier rather than a pointer and looks it up on each use, so a
 * destroyed world is noticed instead of dereferenced.
 */
#include "ecs/UiEvents.h"

#include "ecs/World.h"

#include <stdexcept>

namespace Ecs {

void UiEmitter::Click(std::string_view widgetName) {
    World& world = AttachedWorld("Click", widgetName);
    world.Get<UiClickEvent>(world.NewEntity()).widgetName = widgetName;
}

void UiEmitter::PointerDown(std::string_view widgetName) {
    World& world = AttachedWorld("PointerDown", widgetName);
    world.Get<UiPointerDownEvent>(world.NewEntity()).widgetName = widgetName;
}

bool UiEmitter::IsAttached() const {
    return FindWorld(_worldId) != nullptr;
}

void UiEmitter::Bind(World& world) {
    _worldId = world.Id();
}

World& UiEmitter::AttachedWorld(std::string_view operation, std::string_view widgetName) const {
    // An unbound emitter holds 0, which finds no world.
    World* world = FindWorld(_worldId);
    if (!world) {
        throw std::logic_error("Ecs::UiEmitter::" + std::string(operation) + "(\"" + std::string(widgetName) +
                               "\"): the emitter is not attached to a live world");
    }
    return *world;
}

} // namespace Ecs
