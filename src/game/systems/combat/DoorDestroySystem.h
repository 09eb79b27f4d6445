#pragma once

#include "ecs/System.h"

namespace Client {

class SceneData;

/// Breaks the door whose health reached zero and raises DoorDestroyEvent.
class DoorDestroySystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    SceneData* _sceneData = nullptr;
};

} // namespace Client
