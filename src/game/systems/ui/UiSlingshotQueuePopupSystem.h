#pragma once

#include "ecs/System.h"

namespace Client {

/// Keeps the queue popup in step with the slingshot: the next three items' icons (repeating a
/// short queue), the tints of the loaded item, the grey first icon and the bar while reloading.
/// An empty queue shows no icons. A popup marked `Diactivate` is hidden and its entity goes.
class UiSlingshotQueuePopupSystem : public Ecs::System {
public:
    void Run(Ecs::Systems& systems) override;
};

} // namespace Client
