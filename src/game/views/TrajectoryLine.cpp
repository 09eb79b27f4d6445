/*
 * Samples a ballistic path at equal time steps into a line renderer. The renderer holds both the
 * points and their number, so SetCount has to come before SetPositionsWithGravity, which fills
 * exactly as many points as there are by then. Without a renderer the setters do nothing and the
 * getters give zeros.
 */
#include "game/views/TrajectoryLine.h"

#include "engine/render/LineRenderer.h"
#include "game/core/Ballistics.h"

namespace Client {

void TrajectoryLine::SetCount(int v) {
    if (Engine::LineRenderer* line = lineRenderer.Get())
        line->SetPositionCount(v);
}

int TrajectoryLine::Count() const {
    const Engine::LineRenderer* line = lineRenderer.Get();
    return line ? line->PositionCount() : 0;
}

void TrajectoryLine::SetPositionsWithGravity(const glm::vec3& gravity, const glm::vec3& origin,
                                             const glm::vec3& velocity, float timeStep, float startOffset) {
    Engine::LineRenderer* line = lineRenderer.Get();
    if (!line)
        return;
    for (int i = 0; i < line->PositionCount(); ++i) {
        // With startOffset 0.1 and timeStep 0.05, point 2 lies at t = 0.2.
        const float t = startOffset + float(i) * timeStep;
        line->SetPosition(i, BallisticPoint(gravity, origin, velocity, t));
    }
}

glm::vec3 TrajectoryLine::GetPoint(int i) const {
    const Engine::LineRenderer* line = lineRenderer.Get();
    return line ? line->GetPosition(i) : glm::vec3(0);
}

glm::vec3 TrajectoryLine::GetLastPoint() const {
    return GetPoint(Count() - 1);
}

} // namespace Client
