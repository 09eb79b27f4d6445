#pragma once

#include "engine/render/EffectBatch.h"

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

/// A fading ribbon behind a moving object: the object's recent positions, each kept for `time`
/// seconds, narrowing and fading from the object back to the oldest point.
class Trail {
public:
    static constexpr int kMaxPoints = 64;

    float time = 0.4f; ///< Seconds a point stays. [Limit: > 0]
    float minVertexDistance =
        0.15f;               ///< A new point is added once the object moved this far, metres. [Limit: >= 0]
    float startWidth = 0.3f; ///< Width at the object, metres.
    float endWidth = 0;      ///< Width at the oldest point, metres.
    glm::vec4 startColor{1}; ///< Colour at the object.
    glm::vec4 endColor{1, 1, 1, 0}; ///< Colour at the oldest point (usually transparent).

    /// Follows the object to `position` at clock `now` (seconds): adds a point when it moved far
    /// enough, drops points older than `time`.
    void Update(const glm::vec3& position, double now);
    /// Forgets every point: the next Update starts a new trail (for an object taken from a pool,
    /// so no ribbon stretches from where it was before).
    void Clear();

    /// Points kept, the object's current position included once it has one.
    int PointCount() const;
    /// Point `i`, 0 the oldest.
    glm::vec3 Point(int i) const;

    /// Adds the ribbon's quads, seen from `eye`.
    void Emit(EffectBatch& batch, const glm::vec3& eye, double now) const;

private:
    struct Sample {
        glm::vec3 position{0};
        double born = 0;
    };

    const Sample& At(int i) const { return _samples[static_cast<std::size_t>((_first + i) % kMaxPoints)]; }

    std::array<Sample, kMaxPoints> _samples{};
    int _first = 0;
    int _count = 0;
    bool _hasHead = false;
    Sample _head;
};

} // namespace Engine
