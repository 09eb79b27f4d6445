#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Ecs {
class Systems;
}

namespace Engine {

/// A click on a widget, on an entity of its own; removed after the last step of the pipeline.
struct UiClickEvent {
    std::string widgetName; ///< Name of the clicked widget.
};

/// A pointer pressed on a widget, on an entity of its own; removed after the last step of the pipeline.
struct UiPointerDownEvent {
    std::string widgetName; ///< Name of the pressed widget.
};

/// Turns the interface's clicks and pointer-downs into event entities of the world of the pipeline it
/// is attached to. An event raised between two frames is seen by every step of the next.
class UiEmitter {
public:
    /// Raises the events into `systems`' world and has the pipeline remove them after its last step,
    /// after steps added later too. Attach before the pipeline's `Init`.
    void Attach(Ecs::Systems& systems);
    /// Creates an entity carrying `UiClickEvent`; a broken invariant when the emitter is not attached
    /// to a live world.
    void Click(std::string_view widgetName);
    /// Creates an entity carrying `UiPointerDownEvent`; a broken invariant when the emitter is not
    /// attached to a live world.
    void PointerDown(std::string_view widgetName);
    /// Whether the emitter is attached to a world that still exists.
    bool IsAttached() const;

private:
    template <class Event> void Raise(std::string_view widgetName);

    std::uint32_t _worldId = 0;
};

} // namespace Engine
