#pragma once

#include "ecs/System.h"
#include "ecs/World.h"

namespace Ecs {

/// The one-frame removal point of T: removes T from every entity of a world.
template <class T> class DelHereSystem final : public System {
public:
    explicit DelHereSystem(World& world) : _world(world) {}
    void Run(Systems&) override { _world.DelAll<T>(); }

private:
    World& _world;
};

} // namespace Ecs
