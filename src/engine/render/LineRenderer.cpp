/*
 * Adds the line's geometry to the frame's effects, turned towards the gathering eye.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/RenderGather.h"

namespace Engine {

void LineRenderer::Gather(RenderGather& gather) {
    line.Emit(gather.Frame().effects, gather.Eye());
}

} // namespace Engine
