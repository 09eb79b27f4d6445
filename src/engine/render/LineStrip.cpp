#include "engine/render/LineStrip.h"

#include <algorithm>
#include <glm/common.hpp>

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
    const float last = static_cast<float>(std::max(count - 1, 1));
    batch.AddRibbon(
        _points.data(), count, eye,
        [&](int i) { return glm::mix(startWidth, endWidth, static_cast<float>(i) / last); },
        [&](int i) { return glm::mix(startColor, endColor, static_cast<float>(i) / last); }, shape);
}

} // namespace Engine
