/*
 * Keeps recent positions in a ring buffer and turns them into a ribbon. Update drops expired
 * samples, stores a new one after enough movement and moves the head, which keeps the ribbon
 * attached to the object between samples. Emit only reads that state.
 */
#include "engine/render/Trail.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine {

void Trail::Update(const glm::vec3& position, double now) {
    while (_count > 0 && now - At(0).born > time) {
        _first = (_first + 1) % kMaxPoints;
        --_count;
    }
    const bool moved = _count == 0 || glm::distance(At(_count - 1).position, position) >= minVertexDistance;
    if (moved) {
        // A full ring gives up its oldest sample: with _first 0 and 64 samples, _first becomes 1
        // and the new sample lands in slot (1 + 63) % 64 = 0.
        if (_count == kMaxPoints) {
            _first = (_first + 1) % kMaxPoints;
            --_count;
        }
        _samples[static_cast<std::size_t>((_first + _count) % kMaxPoints)] = {position, now};
        ++_count;
    }
    _head = {position, now};
    _hasHead = true;
}

void Trail::Clear() {
    _first = 0;
    _count = 0;
    _hasHead = false;
}

int Trail::PointCount() const {
    if (!_hasHead) {
        return _count;
    }
    // Right after a sample is stored it equals the head, which must not count twice.
    const bool headIsLast = _count > 0 && At(_count - 1).position == _head.position;
    return _count + (headIsLast ? 0 : 1);
}

glm::vec3 Trail::Point(int i) const {
    return i < _count ? At(i).position : _head.position;
}

void Trail::Emit(EffectBatch& batch, const glm::vec3& eye, double now) const {
    const int count = PointCount();
    if (count < 2) {
        return;
    }
    // One slot more than the ring holds, for the head.
    std::array<glm::vec3, kMaxPoints + 1> points;
    std::array<float, kMaxPoints + 1> age; // 0 at the object, 1 at the end of its life
    for (int i = 0; i < count; ++i) {
        points[static_cast<std::size_t>(i)] = Point(i);
        const double born = i < _count ? At(i).born : _head.born;
        age[static_cast<std::size_t>(i)] = std::clamp(static_cast<float>((now - born) / time), 0.0f, 1.0f);
    }
    batch.AddRibbon(
        points.data(), count, eye,
        [&](int i) { return glm::mix(startWidth, endWidth, age[static_cast<std::size_t>(i)]); },
        [&](int i) { return glm::mix(startColor, endColor, age[static_cast<std::size_t>(i)]); },
        SpriteShape::SoftCircle);
}

} // namespace Engine
