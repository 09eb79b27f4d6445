#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>

namespace Engine {

/// The game's seedable random generator. The same seed gives the same sequence on every machine
/// (the engine is the standard's Mersenne twister; the conversions are our own).
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : _engine(seed) {}

    void Seed(std::uint32_t seed) { _engine.seed(seed); }
    /// A uniform float in [0, 1], both ends included.
    float Value();
    /// A uniform integer in [min, max), max excluded; min when the range is empty.
    int Range(int min, int max);
    /// A uniform float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }
    /// A uniform point inside the unit circle.
    glm::vec2 InsideUnitCircle();
    /// A uniform point inside the unit sphere.
    glm::vec3 InsideUnitSphere();

private:
    std::mt19937 _engine;
};

} // namespace Engine
