/*
 * Builds a camera-facing bar from up to three quads: a bordered backing, the fill and a highlight.
 */
#include "engine/render/WorldBar.h"

#include "engine/render/RenderGather.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Engine {

void WorldBar::Gather(RenderGather& gather) {
    const glm::vec3 centre = Object().Position();
    if (!gather.Visible(centre, size.x)) {
        return;
    }
    const glm::vec3 right = gather.Right();
    const glm::vec3 up = gather.Up();
    // A step of 1 cm towards the eye lifts the fill off the backing, and the highlight another
    // step, so that coplanar quads don't flicker.
    const glm::vec3 toward = glm::normalize(gather.Eye() - centre) * 0.01f;
    const float border = size.y * 0.2f;
    EffectBatch& effects = gather.Frame().effects;
    effects.AddQuad(centre, right * (size.x * 0.5f + border), up * (size.y * 0.5f + border), backColor,
                    SpriteShape::Solid);
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill > 0) {
        const glm::vec3 left = centre - right * (size.x * 0.5f) + toward;
        // Anchors the fill at the left edge: width 0.8 at fill 0.5 puts its centre 0.2 left of the
        // middle with half-width 0.2, covering -0.4 to 0.
        const glm::vec3 fillCentre = left + right * (size.x * fill * 0.5f);
        effects.AddQuad(fillCentre, right * (size.x * fill * 0.5f), up * (size.y * 0.5f), fillColor,
                        SpriteShape::Solid);
        // A lighter top half gives the bar a little depth.
        effects.AddQuad(fillCentre + up * (size.y * 0.25f) + toward, right * (size.x * fill * 0.5f),
                        up * (size.y * 0.15f), {1, 1, 1, 0.25f}, SpriteShape::Solid);
    }
}

} // namespace Engine
