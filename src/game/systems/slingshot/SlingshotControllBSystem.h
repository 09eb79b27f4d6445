#pragma once

#include "game/systems/slingshot/SlingshotControllBase.h"

namespace Client {

/// Aiming scheme B: the slingshot stands stretched and loaded while charged, holding the pointer
/// turns the camera and the release fires; the preview shows while charged.
class SlingshotControllBSystem : public SlingshotControllBase {
public:
    void Run(Ecs::Systems& systems) override;
};

} // namespace Client
