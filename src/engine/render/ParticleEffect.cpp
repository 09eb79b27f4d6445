/*
 * Simulates the particles of one effect and turns them into quads. Play emits the bursts, Update
 * ages and moves what is alive and then pays out what looping emitters owe, and Emit reads the
 * result without changing it. Emitters point into the definition's emitter list, so that list must
 * stay in place while the effect lives. Set the position before Play or Update, because Spawn
 * takes world-space starting points from it.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

namespace Engine {

namespace {

constexpr glm::vec3 kGravity{0, -9.81f, 0};

} // namespace

ParticleEffect::ParticleEffect(const ParticleEffectDef& def, std::uint32_t seed) : _def(&def), _random(seed) {
    for (const ParticleEmitterDef& emitterDef : def.emitters) {
        Emitter emitter{&emitterDef, {}, 0};
        emitter.particles.reserve(static_cast<std::size_t>(emitterDef.maxParticles));
        _emitters.push_back(std::move(emitter));
    }
}

float ParticleEffect::Between(float min, float max) {
    return min + (max - min) * std::uniform_real_distribution<float>(0, 1)(_random);
}

void ParticleEffect::Play() {
    _playing = true;
    for (Emitter& emitter : _emitters) {
        emitter.owed = 0;
        if (!emitter.def->looping) {
            // Spawn stops at maxParticles, so replaying over live particles can emit less than a
            // burst: with burst 10 and room for 16, a second Play at once adds 6.
            for (int i = 0; i < emitter.def->burst; ++i) {
                Spawn(emitter);
            }
        }
    }
}

void ParticleEffect::Stop(bool clear) {
    _playing = false;
    if (clear) {
        for (Emitter& emitter : _emitters) {
            emitter.particles.clear();
        }
    }
}

int ParticleEffect::ParticleCount() const {
    std::size_t count = 0;
    for (const Emitter& emitter : _emitters) {
        count += emitter.particles.size();
    }
    return static_cast<int>(count);
}

void ParticleEffect::Spawn(Emitter& emitter) {
    const ParticleEmitterDef& def = *emitter.def;
    if (emitter.particles.size() >= static_cast<std::size_t>(def.maxParticles)) {
        return; // full: the oldest keep their place, as the player has seen them
    }
    // A direction inside the cone: uniform over the cap's area.
    const float cosSpread = std::cos(glm::radians(def.spread));
    // Equal steps of z cover equal areas of a sphere, so a uniform z avoids crowding around the
    // axis. Spread 180 gives z from -1 to 1, the whole sphere; spread 0 gives z = 1, straight
    // along the axis.
    const float z = Between(cosSpread, 1);
    const float around = Between(0, glm::two_pi<float>());
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    const glm::vec3 local{ring * std::cos(around), ring * std::sin(around), z};
    const glm::vec3 axis =
        glm::length(def.direction) > 0 ? glm::normalize(def.direction) : glm::vec3(0, 1, 0);
    const glm::vec3 direction = glm::rotation(glm::vec3(0, 0, 1), axis) * local;

    glm::vec3 start = def.offset;
    if (def.radius > 0) {
        glm::vec3 p;
        // Draws points in a cube until one falls inside the unit sphere, which keeps the density
        // even; about half of them are accepted.
        do {
            p = {Between(-1, 1), Between(-1, 1), Between(-1, 1)};
        } while (glm::dot(p, p) > 1);
        start += p * def.radius;
    }
    glm::vec4 tint{1};
    if (!def.palette.empty()) {
        // Truncation makes the index: three colours draw from 0 to 2.999, giving 0, 1 or 2.
        // Without the 0.001 a draw at the upper bound would index past the end.
        const auto pick =
            static_cast<std::size_t>(Between(0, static_cast<float>(def.palette.size()) - 0.001f));
        tint = def.palette[pick];
    }
    emitter.particles.push_back({def.localSpace ? start : _position + start,
                                 direction * Between(def.speed.x, def.speed.y), tint, 0,
                                 Between(def.lifetime.x, def.lifetime.y), Between(def.size.x, def.size.y),
                                 Between(0, 360), Between(def.spin.x, def.spin.y)});
}

void ParticleEffect::Update(float dt) {
    bool anyLooping = false;
    for (Emitter& emitter : _emitters) {
        const ParticleEmitterDef& def = *emitter.def;
        std::vector<Particle>& particles = emitter.particles;
        // With drag 5 and dt 0.3 the factor would be -0.5 and reverse the velocity; the clamp
        // stops the particle instead.
        const float keep = std::max(0.0f, 1 - def.drag * dt);
        for (std::size_t i = 0; i < particles.size();) {
            Particle& p = particles[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // The last particle fills the gap, so i stays put to age the one just moved in.
                // The order of particles is not kept.
                p = particles.back();
                particles.pop_back();
                continue;
            }
            p.velocity = p.velocity * keep + kGravity * (def.gravity * dt);
            p.position += p.velocity * dt;
            p.angle += p.spin * dt;
            ++i;
        }
        if (_playing && def.looping) {
            anyLooping = true;
            emitter.owed += def.rate * dt;
            // At rate 10 and dt 0.25, 2.5 particles are owed: two spawn and 0.5 carries over. The
            // debt shrinks even when Spawn finds no room, so no backlog builds up.
            while (emitter.owed >= 1) {
                emitter.owed -= 1;
                Spawn(emitter);
            }
        }
    }
    // A looping emitter keeps the effect playing until Stop, even while no particle is alive.
    if (_playing && !anyLooping && ParticleCount() == 0) {
        _playing = false;
    }
}

void ParticleEffect::Emit(EffectBatch& batch, const glm::vec3& right, const glm::vec3& up) const {
    for (const Emitter& emitter : _emitters) {
        const ParticleEmitterDef& def = *emitter.def;
        for (const Particle& p : emitter.particles) {
            // Stays below 1 after an Update, which removes particles that reach their lifetime.
            const float t = p.age / p.lifetime;
            const float half = p.size * glm::mix(1.0f, def.endSize, t) * 0.5f;
            const glm::vec4 color = glm::mix(def.startColor, def.endColor, t) * p.tint;
            const glm::vec3 centre = def.localSpace ? _position + p.position : p.position;
            glm::vec3 r;
            glm::vec3 u;
            if (def.stretch && glm::length(p.velocity) > 1e-3f) {
                // Along the velocity as seen on screen, longer the faster it goes.
                glm::vec2 screen{glm::dot(p.velocity, right), glm::dot(p.velocity, up)};
                const float speed = glm::length(screen);
                // Motion straight towards or away from the camera has no direction on screen, so
                // the camera's up is used rather than dividing by almost zero.
                screen = speed > 1e-4f ? screen / speed : glm::vec2(0, 1);
                const glm::vec3 along = right * screen.x + up * screen.y;
                const glm::vec3 across = right * -screen.y + up * screen.x;
                r = across * (half * 0.35f);
                // At a screen speed of 10 the half length is 2.5 times the plain one.
                u = along * (half * (1 + 0.15f * speed));
            } else {
                const float a = glm::radians(p.angle);
                r = (right * std::cos(a) + up * std::sin(a)) * half;
                u = (up * std::cos(a) - right * std::sin(a)) * half;
            }
            batch.AddQuad(centre, r, u, color, def.shape, def.additive);
        }
    }
}

} // namespace Engine
