/*
 * Keeps a list of world points and turns it into camera-facing geometry in an effect batch. Emit
 * adds either a quad per point or a ribbon through them, and both paths blend width and colour by
 * point index, not by distance along the line.
 */
#include "engine/render/LineStrip.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine {

void LineStrip::SetPositionCount(int count) {
    _points.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0));
}

void LineStrip::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < PositionCount()) {
        _points[static_cast<std::size_t>(index)] = position;
    }
}

glm::vec3 LineStrip::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? _points[static_cast<std::size_t>(index)] : glm::vec3(0);
}

void LineStrip::Emit(EffectBatch& batch, const glm::vec3& eye) const {
    const int count = PositionCount();
    // At least 1, so that a single point divides 0 by 1 and takes the start width and colour.
    const float last = static_cast<float>(std::max(count - 1, 1));
    if (dotted) {
        for (int i = 0; i < count; ++i) {
            const glm::vec3& point = _points[static_cast<std::size_t>(i)];
            glm::vec3 toEye = eye - point;
            // A dot at the eye has no direction to face, and normalizing a zero vector would
            // divide by zero.
            if (glm::dot(toEye, toEye) < 1e-12f)
                continue;
            toEye = glm::normalize(toEye);
            glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), toEye);
            // Seen from straight above or below, the cross product vanishes, so the world x axis
            // is used instead.
            right = glm::dot(right, right) < 1e-12f ? glm::vec3(1, 0, 0) : glm::normalize(right);
            const glm::vec3 up = glm::cross(toEye, right);
            const float half = glm::mix(startWidth, endWidth, static_cast<float>(i) / last) / 2;
            batch.AddQuad(point, right * half, up * half,
                          glm::mix(startColor, endColor, static_cast<float>(i) / last), shape);
        }
        return;
    }
    batch.AddRibbon(
        _points.data(), count, eye,
        [&](int i) { return glm::mix(startWidth, endWidth, static_cast<float>(i) / last); },
        [&](int i) { return glm::mix(startColor, endColor, static_cast<float>(i) / last); }, shape);
}

} // namespace Engine
