/*
 * Lays a soft dark disc on the ground; Gather works out size and strength from its object's height
 * and hands them to the static Draw.
 */
#include "engine/render/BlobShadow.h"

#include "engine/render/RenderGather.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {

void BlobShadow::Draw(RenderGather& gather, const glm::vec3& position, float radius, float strength) {
    const float ground = gather.World().GroundHeight(position.x, position.z);
    // Lifted slightly, so the quad does not flicker against the ground.
    const glm::vec3 centre{position.x, ground + 0.03f, position.z};
    if (strength <= 0 || !gather.Visible(centre, radius)) {
        return;
    }
    gather.Frame().shadows.AddQuad(centre, {radius, 0, 0}, {0, 0, radius},
                                   {0.04f, 0.08f, 0.12f, 0.55f * strength}, SpriteShape::SoftCircle);
}

// With the defaults, height 4 gives strength 0.5 and radius 0.4 * 0.8 = 0.32.
void BlobShadow::Gather(RenderGather& gather) {
    const glm::vec3 position = Object().Position();
    const float height = position.y - gather.World().GroundHeight(position.x, position.z);
    const float strength = std::clamp(1 - height / fadeHeight, 0.0f, 1.0f);
    Draw(gather, position, radius * (0.6f + 0.4f * strength), strength);
}

} // namespace Engine
