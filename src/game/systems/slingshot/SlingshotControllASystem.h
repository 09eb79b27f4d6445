#pragma once

#include "ecs/System.h"

namespace Engine {
class Input;
class PhysicsWorld;
class UiWorld;
struct Time;
} // namespace Engine

namespace Client {

/// Aiming scheme A: a press stretches the slingshot and frees the camera, the release fires once
/// the slingshot has been stretched for its least time; the preview shows while stretched.
class SlingshotControllASystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    const Engine::Input* _input = nullptr;
    const Engine::UiWorld* _ui = nullptr; ///< Optional: without it no press belongs to an interface.
    const Engine::Time* _time = nullptr;
    const Engine::PhysicsWorld* _physics = nullptr;
};

} // namespace Client
