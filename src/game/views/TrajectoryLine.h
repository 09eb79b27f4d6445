#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace Engine {
class LineRenderer;
}

namespace Client {

/// The trajectory preview: the points of a line along the path a launched projectile follows.
class TrajectoryLine : public Engine::Behaviour {
public:
    Engine::Ref<Engine::LineRenderer> lineRenderer;

    /// The number of points. [Limit: >= 0]
    void SetCount(int v);
    int Count() const;
    /// Point i at t = startOffset + i * timeStep of a throw from `origin` at `velocity`:
    /// origin + velocity * t + gravity * t * t / 2.
    void SetPositionsWithGravity(const glm::vec3& gravity, const glm::vec3& origin, const glm::vec3& velocity,
                                 float timeStep, float startOffset);
    glm::vec3 GetPoint(int i) const;
    glm::vec3 GetLastPoint() const;
};

} // namespace Client
