#pragma once

#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderBehaviour.h"

#include <memory>
#include <string>

namespace Engine {

/// Plays a particle effect of content (render/effects.json) where its object is. The particles
/// advance with game time in Update, also headless; they are drawn as camera-facing billboards.
class ParticleSystem : public RenderBehaviour {
public:
    /// The effect called `effect`; with `playOnAwake` it starts as soon as it wakes.
    explicit ParticleSystem(std::string effect, bool playOnAwake = false);

    void Awake() override;
    /// Finds the effect and makes its particle buffers, once; its seed is drawn when it wakes.
    void Prepare() override;
    void Update() override;
    void Gather(RenderGather& gather) override;

    /// Emits the bursts again and starts the loops, at the object's current position.
    void Play();
    void Stop(bool clear = false);
    bool IsPlaying() const { return _effect && _effect->IsPlaying(); }
    bool IsAlive() const { return _effect && _effect->IsAlive(); }
    const std::string& EffectName() const { return _name; }

private:
    std::string _name;
    bool _playOnAwake;
    bool _prepared = false;
    std::unique_ptr<ParticleEffect> _effect;
};

} // namespace Engine
