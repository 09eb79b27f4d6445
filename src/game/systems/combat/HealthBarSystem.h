#pragma once

#include "ecs/System.h"

namespace Client {

class SceneData;

/// Shows the health of the characters damaged this frame on their bars, and a damaged door's hit
/// on the door itself.
class HealthBarSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    const SceneData* _sceneData = nullptr;
};

} // namespace Client
