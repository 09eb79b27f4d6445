/*
 * Lays out its text into the frame's interface batch in pixels, or into its world batch turned to
 * the camera.
 */
#include "engine/render/TextLabel.h"

#include "engine/render/RenderGather.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void TextLabel::Gather(RenderGather& gather) {
    const Font& font = gather.World().GetFont();
    if (onScreen) {
        const glm::vec2 viewport = gather.GetCamera().Viewport();
        font.Layout(gather.Frame().uiText, text, {screenPosition * viewport, 0}, size, anchor, color);
        return;
    }
    const glm::vec3 origin = Object().Position();
    // The culling extent is generous, one line height per byte of text: 10 bytes at 0.5 m give 5
    // m.
    if (gather.Visible(origin, size * static_cast<float>(text.size()))) {
        font.Layout(gather.Frame().worldText, text, origin, size, anchor, color, gather.Right(), gather.Up());
    }
}

} // namespace Engine
