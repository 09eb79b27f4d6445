#pragma once

#include "ecs/System.h"

namespace Client {

class CanvasView;

/// While an entity with `UiSlingshotCooldown` exists, the canvas's slingshot bar shows how far the
/// reload has come (full when charged, empty without a slingshot).
class UiSlingshotCooldownSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    CanvasView* _canvas = nullptr;
};

} // namespace Client
