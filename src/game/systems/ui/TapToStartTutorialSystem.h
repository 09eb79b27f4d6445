#pragma once

#include "ecs/System.h"

namespace Client {

class CanvasView;

/// The first level's tutorial: the hand bounces by the tap-to-start label until "lobby.start" is
/// pressed.
class TapToStartTutorialSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    CanvasView* _canvas = nullptr;
};

} // namespace Client
