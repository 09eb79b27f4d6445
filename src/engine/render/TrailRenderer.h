#pragma once

#include "engine/render/RenderBehaviour.h"
#include "engine/render/Trail.h"

namespace Engine {

/// A fading ribbon behind its object; `trail` holds its settings. Clear it when the object is
/// reused (taken from a pool) so no ribbon stretches from its last place.
class TrailRenderer : public RenderBehaviour {
public:
    Trail trail;

    void Clear() { trail.Clear(); }
    void LateUpdate() override;
    void Gather(RenderGather& gather) override;
};

} // namespace Engine
