/*
 * Gives graphics their final colour and their local-to-pixel transform.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

glm::vec4 UiGraphic::DrawColor() const {
    const float brightness = _material ? _material->brightness : 1.0f;
    // Alpha ignores brightness, so a material cannot fade a graphic.
    return {glm::vec3(color) * brightness, color.a};
}

void UiGraphic::BeginDraw(UiDrawList& list, const UiDrawContext& context) const {
    list.SetTransform(context.worldToPixels * Object().LocalToWorld());
}

} // namespace Engine
