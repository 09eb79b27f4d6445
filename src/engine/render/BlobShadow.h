#pragma once

#include "engine/render/RenderBehaviour.h"

#include <glm/vec3.hpp>

namespace Engine {

/// A soft round shadow on the ground under its object, fading as the object rises (projectiles).
class BlobShadow : public RenderBehaviour {
public:
    float radius = 0.4f;  ///< Shadow radius on the ground, metres. [Limit: > 0]
    float fadeHeight = 8; ///< Height above the ground at which the shadow is gone, metres. [Limit: > 0]

    void Gather(RenderGather& gather) override;

    /// Adds a shadow of `radius` on the ground under `position` with `strength` in [0, 1].
    static void Draw(RenderGather& gather, const glm::vec3& position, float radius, float strength);
};

} // namespace Engine
