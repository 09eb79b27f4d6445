#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {

class RenderGather;
class RenderWorld;

/// A behaviour that draws something: while active and enabled it is listed in the render world,
/// which asks it to Gather its draws once per rendered frame. Derived classes that override
/// OnEnable or OnDisable call these first.
class RenderBehaviour : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Adds this frame's draws.
    virtual void Gather(RenderGather& gather) = 0;
    /// Makes now what waking would make (buffers, child objects), for an instance built asleep ahead
    /// of its use: waking then makes nothing. It draws nothing from the game's random numbers.
    virtual void Prepare() {}

protected:
    /// The render world of the runtime, or nullptr where nothing renders (bare tests).
    RenderWorld* World() const;
};

} // namespace Engine
