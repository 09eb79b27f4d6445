#pragma once

#include "game/systems/slingshot/SlingshotControllBase.h"

namespace Client {

/// Aiming scheme A: a press stretches the slingshot and frees the camera, the release fires once
/// the slingshot has been stretched for its least time; the preview shows while stretched.
class SlingshotControllASystem : public SlingshotControllBase {
public:
    void Run(Ecs::Systems& systems) override;
};

} // namespace Client
