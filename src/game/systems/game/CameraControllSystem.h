#pragma once

#include "ecs/System.h"

namespace Engine {
class Input;
struct Time;
} // namespace Engine

namespace Client {

class SceneData;

/// Turns the level's camera from the pointer's movement, within its limits and smoothly, while
/// the slingshot's control scheme has unlocked it.
class CameraControllSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    SceneData* _sceneData = nullptr;
    const Engine::Input* _input = nullptr;
    const Engine::Time* _time = nullptr;
};

} // namespace Client
