/*
 * Records the object's position in the trail at late update, then emits the ribbon into the
 * frame's effects when gathered.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/render/RenderGather.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void TrailRenderer::LateUpdate() {
    trail.Update(Object().Position(), Shared().Get<Time>().time);
}

void TrailRenderer::Gather(RenderGather& gather) {
    trail.Emit(gather.Frame().effects, gather.Eye(), gather.Time());
}

} // namespace Engine
