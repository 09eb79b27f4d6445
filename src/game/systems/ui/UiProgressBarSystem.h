#pragma once

#include "ecs/System.h"

namespace Client {

class CanvasView;

/// Keeps the door's health bar on the door's health; once the door is gone during play the bar
/// shows empty.
class UiProgressBarSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    CanvasView* _canvas = nullptr;
};

} // namespace Client
