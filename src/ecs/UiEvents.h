#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Ecs {

class Systems;
class World;

/// A click on a widget, on an entity of its own; removed after the last step of the pipeline.
struct UiClickEvent {
    std::string widgetName; ///< Name of the clicked widget.
};

/// A pointer pressed on a widget, on an entity of its own; removed after the last step of the pipeline.
struct UiPointerDownEvent {
    std::string widgetName; ///< Name of the pressed widget.
};

/// Turns the interface's clicks and pointer-downs into event entities of the world it is attached to
/// (`Systems::AttachUiEmitter`). An event raised between two frames is seen by every step of the next.
class UiEmitter {
public:
    /// Creates an entity carrying `UiClickEvent`. Throws std::logic_error when the emitter is not
    /// attached to a live world.
    void Click(std::string_view widgetName);
    /// Creates an entity carrying `UiPointerDownEvent`. Throws std::logic_error when the emitter is not
    /// attached to a live world.
    void PointerDown(std::string_view widgetName);
    /// Whether the emitter is attached to a world that still exists.
    bool IsAttached() const;

private:
    friend class Systems;

    void Bind(World& world);
    World& AttachedWorld(std::string_view operation, std::string_view widgetName) const;

    std::uint32_t _worldId = 0;
};

} // namespace Ecs
