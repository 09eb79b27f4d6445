#pragma once

#include "engine/core/Result.h"
#include "engine/render/EffectBatch.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine {

/// One emitter of billboards, as content describes it. Ranges are (min, max).
struct ParticleEmitterDef {
    bool looping = false;         ///< Emits `rate` a second while playing, else `burst` at each Play.
    int burst = 10;               ///< Particles of a burst. [Limit: 0..maxParticles]
    float rate = 10;              ///< Particles a second while looping. [Limit: >= 0]
    int maxParticles = 64;        ///< Particles alive at once. [Limit: 1..4096]
    glm::vec2 lifetime{0.5f, 1};  ///< Seconds. [Limit: min > 0]
    glm::vec2 speed{1, 3};        ///< Metres a second. [Limit: >= 0]
    glm::vec3 direction{0, 1, 0}; ///< Axis of the emission cone.
    float spread = 180;           ///< Half angle of the cone in degrees; 180 emits all round. [Limit: 0..180]
    float radius = 0;             ///< Particles start inside this sphere, metres. [Limit: >= 0]
    glm::vec3 offset{0};          ///< Emission centre relative to the effect, metres.
    float gravity = 0;            ///< Multiple of (0, -9.81, 0) pulling each particle.
    float drag = 0;               ///< Fraction of velocity lost a second. [Limit: >= 0]
    glm::vec2 size{0.2f, 0.4f};   ///< Start size in metres.
    float endSize = 1;            ///< Size at death as a multiple of the start size. [Limit: >= 0]
    glm::vec4 startColor{1};      ///< Colour at birth.
    glm::vec4 endColor{1, 1, 1, 0}; ///< Colour at death.
    glm::vec2 spin{0, 0};           ///< Degrees a second, random in the range.
    bool additive = false;          ///< Adds light instead of covering.
    bool localSpace = false;        ///< Particles move with the effect (effects over heads).
    bool stretch = false;           ///< Stretched along the velocity (sparks).
    SpriteShape shape = SpriteShape::SoftCircle;
    std::vector<glm::vec4>
        palette; ///< When set, each particle takes a random colour of it (tinting start and end).
};

/// A named particle effect: one or more emitters played together.
struct ParticleEffectDef {
    std::string name;
    std::vector<ParticleEmitterDef> emitters;
    float Longest() const; ///< Longest particle lifetime, seconds.
};

/// The effects of content/render/effects.json.
class ParticleEffectLibrary {
public:
    /// Loads every effect; on a fault keeps nothing and names the file, the JSON path and the value.
    Status Load(const std::filesystem::path& file);
    const ParticleEffectDef* Find(const std::string& name) const;
    const std::vector<ParticleEffectDef>& Effects() const { return _effects; }

private:
    std::vector<ParticleEffectDef> _effects;
};

} // namespace Engine
