/*
 * Lists a behaviour in the render world on enable and takes it off on disable; without a world,
 * both do nothing.
 */
#include "engine/render/RenderBehaviour.h"

#include "engine/render/RenderWorld.h"

namespace Engine {

void RenderBehaviour::OnEnable() {
    if (RenderWorld* world = World()) {
        world->Add(*this);
    }
}

void RenderBehaviour::OnDisable() {
    if (RenderWorld* world = World()) {
        world->Remove(*this);
    }
}

RenderWorld* RenderBehaviour::World() const {
    return Shared().Find<RenderWorld>();
}

} // namespace Engine
