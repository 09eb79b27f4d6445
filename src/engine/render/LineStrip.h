#pragma once

#include "engine/render/EffectBatch.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {

/// A line through world points drawn as a camera-facing ribbon (the trajectory preview).
class LineStrip {
public:
    float startWidth = 0.1f;                     ///< Width at the first point, metres. [Limit: >= 0]
    float endWidth = 0.1f;                       ///< Width at the last point, metres. [Limit: >= 0]
    glm::vec4 startColor{1};                     ///< Colour at the first point.
    glm::vec4 endColor{1};                       ///< Colour at the last point.
    SpriteShape shape = SpriteShape::SoftCircle; ///< Across-the-line profile, or each dot's shape.
    bool dotted = false; ///< Each point drawn as a camera-facing dot of its width, no ribbon between.

    /// Sets the number of points; new points start at the origin. [Limit: >= 0]
    void SetPositionCount(int count);
    int PositionCount() const { return static_cast<int>(_points.size()); }
    /// Sets point `index`; an index outside [0, count) is ignored.
    void SetPosition(int index, const glm::vec3& position);
    /// Point `index`, or the origin outside [0, count).
    glm::vec3 GetPosition(int index) const;

    /// Adds the ribbon's quads, seen from `eye`.
    void Emit(EffectBatch& batch, const glm::vec3& eye) const;

private:
    std::vector<glm::vec3> _points;
};

} // namespace Engine
