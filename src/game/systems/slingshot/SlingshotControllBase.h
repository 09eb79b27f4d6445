#pragma once

#include "ecs/System.h"

namespace Engine {
class Input;
class PhysicsWorld;
class UiWorld;
struct Time;
} // namespace Engine

namespace Client {

/// What both aiming schemes read: the pointer, the interface that may own a press, the clock and the
/// physics world the trajectory preview is traced in.
class SlingshotControllBase : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;

protected:
    const Engine::Input* _input = nullptr;
    const Engine::UiWorld* _ui = nullptr; ///< Optional: without it no press belongs to an interface.
    const Engine::Time* _time = nullptr;
    const Engine::PhysicsWorld* _physics = nullptr;
};

} // namespace Client
