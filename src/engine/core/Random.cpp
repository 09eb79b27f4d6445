/*
 * Turns the raw 32-bit draws of one engine into floats, integers and points. Each call advances
 * the shared sequence, so the order of calls affects the results.
 */
#include "engine/core/Random.h"

#include <glm/geometric.hpp>

namespace Engine {

float Random::Value() {
    constexpr std::uint32_t steps = (1u << 24) - 1; // floats hold 24 bits exactly
    return float(_engine() >> 8) / float(steps);
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // Subtracted in 64 bits to avoid overflow. For span 10 the limit is 4294967289: the six
    // highest draws are repeated, leaving a multiple of 10.
    const std::uint32_t span = std::uint32_t(std::int64_t(max) - min);
    // Rejection keeps the result uniform when span does not divide 2^32.
    const std::uint32_t limit = std::uint32_t(0xffffffffu - (0xffffffffu % span + 1) % span);
    std::uint32_t draw;
    do {
        draw = std::uint32_t(_engine());
    } while (draw > limit);
    return int(std::int64_t(min) + draw % span);
}

glm::vec2 Random::InsideUnitCircle() {
    while (true) {
        glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        // Points in the square's corners are drawn again, which keeps the rest uniform.
        if (glm::dot(p, p) <= 1.f)
            return p;
    }
}

glm::vec3 Random::InsideUnitSphere() {
    while (true) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f)
            return p;
    }
}

} // namespace Engine
