#pragma once

#include "ecs/System.h"

namespace Client {

class CanvasView;

/// Routes the lobby's "lobby.settings" click: opens the settings screen, unless it is open.
class UiClickRouterSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    CanvasView* _canvasView = nullptr;
};

} // namespace Client
