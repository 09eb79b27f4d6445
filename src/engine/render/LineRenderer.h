#pragma once

#include "engine/render/LineStrip.h"
#include "engine/render/RenderBehaviour.h"

namespace Engine {

/// Draws a line through world points (the trajectory preview): a point count, point positions,
/// widths and colours, all on `line`.
class LineRenderer : public RenderBehaviour {
public:
    LineStrip line;

    void SetPositionCount(int count) { line.SetPositionCount(count); }
    int PositionCount() const { return line.PositionCount(); }
    void SetPosition(int index, const glm::vec3& position) { line.SetPosition(index, position); }
    glm::vec3 GetPosition(int index) const { return line.GetPosition(index); }

    void Gather(RenderGather& gather) override;
};

} // namespace Engine
