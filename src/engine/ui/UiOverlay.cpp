/*
 * Fills the element's rectangle with a plain tint, splitting it into four quads around the hole
 * when there is one. Without a hole, or with an inactive one, a single quad covers it all.
 */
#include "engine/ui/UiOverlay.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSpriteAtlas.h"

#include <algorithm>
#include <glm/common.hpp>

namespace Engine {

void UiOverlay::Draw(UiDrawList& list, const UiDrawContext& context, const UiElement& element) const {
    const glm::vec2 low = element.RectMin(), high = element.RectMax();
    const UiSprite& white = context.atlas.White();
    // Sampling at the centre of the white sprite keeps texture filtering away from its neighbours
    // in the atlas.
    const glm::vec2 whiteUv = (white.uvMin + white.uvMax) * 0.5f;
    BeginDraw(list, context);
    list.SetStyle({DrawColor(), glm::vec4(0), UiVertex::Sprite, Grayscale()});
    const UiElement* hole = element.Hole();
    if (!hole || !hole->Object().ActiveInHierarchy()) {
        list.AddQuad(low, high, whiteUv, whiteUv);
        return;
    }
    // The hole's rectangle in this object's space (the hole is neither turned nor skewed).
    const glm::mat4 toHere = Object().WorldToLocal() * hole->Object().LocalToWorld();
    const glm::vec2 a(toHere * glm::vec4(hole->RectMin(), 0, 1)),
        b(toHere * glm::vec4(hole->RectMax(), 0, 1));
    // Clamping keeps the strips from turning inside out: in a layer from 0 to 100, a hole from 80
    // to 120 becomes 80 to 100.
    const glm::vec2 holeLow = glm::clamp(glm::min(a, b), low, high),
                    holeHigh = glm::clamp(glm::max(a, b), low, high);
    // The side strips span only the hole's height, so translucent strips do not overlap and darken
    // twice.
    list.AddQuad(low, {high.x, holeLow.y}, whiteUv, whiteUv);
    list.AddQuad({low.x, holeHigh.y}, high, whiteUv, whiteUv);
    list.AddQuad({low.x, holeLow.y}, {holeLow.x, holeHigh.y}, whiteUv, whiteUv);
    list.AddQuad({holeHigh.x, holeLow.y}, {high.x, holeHigh.y}, whiteUv, whiteUv);
    if (const UiSprite* edge = holeSprite.empty() ? nullptr : context.atlas.Find(holeSprite))
        list.AddQuad(holeLow, holeHigh, {edge->uvMin.x, edge->uvMax.y}, {edge->uvMax.x, edge->uvMin.y});
}

} // namespace Engine
