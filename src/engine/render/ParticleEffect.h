#pragma once

#include "engine/render/EffectBatch.h"
#include "engine/render/ParticleEffectDef.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <random>
#include <vector>

namespace Engine {

/// A playing instance of a particle effect. Play emits each burst emitter's burst (again on
/// every call, so one effect moved from hit to hit shows every hit) and starts the looping
/// emitters; Stop ends emission and lets live particles finish. Particles live in world space
/// unless their emitter says local space, so moving the effect leaves earlier bursts in place.
/// Memory is reserved at creation; updating allocates nothing.
class ParticleEffect {
public:
    /// An effect of `def`, which must outlive it; `seed` makes its randomness repeatable.
    explicit ParticleEffect(const ParticleEffectDef& def, std::uint32_t seed = 1);

    /// Starts the effect's randomness again from `seed`.
    void Reseed(std::uint32_t seed) { _random.seed(seed); }

    void Play();
    /// Stops emitting; with `clear` the live particles vanish at once too.
    void Stop(bool clear = false);
    void SetPosition(const glm::vec3& position) { _position = position; }
    glm::vec3 Position() const { return _position; }

    /// True from Play to Stop (a burst-only effect stops by itself when its particles are gone).
    bool IsPlaying() const { return _playing; }
    /// True while playing or while any particle lives.
    bool IsAlive() const { return _playing || ParticleCount() > 0; }
    int ParticleCount() const;
    const ParticleEffectDef& Def() const { return *_def; }

    /// Advances the particles by `dt` seconds and emits what looping emitters owe.
    void Update(float dt);
    /// Adds a camera-facing quad per particle; `right` and `up` are the camera's unit axes.
    void Emit(EffectBatch& batch, const glm::vec3& right, const glm::vec3& up) const;

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::vec4 tint;
        float age;
        float lifetime;
        float size;
        float angle;
        float spin;
    };
    struct Emitter {
        const ParticleEmitterDef* def;
        std::vector<Particle> particles; ///< Capacity maxParticles, reserved once.
        float owed = 0;                  ///< Fraction of a particle the loop has not emitted yet.
    };

    void Spawn(Emitter& emitter);
    float Between(float min, float max);

    const ParticleEffectDef* _def;
    std::vector<Emitter> _emitters;
    std::minstd_rand _random;
    glm::vec3 _position{0};
    bool _playing = false;
};

} // namespace Engine
