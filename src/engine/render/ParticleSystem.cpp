/*
 * Plays a named effect from the render world's library at a scene object's position. Awake
 * resolves the name into a ParticleEffect, which Update moves and ages and Gather turns into
 * quads. Without a resolved effect, the other calls do nothing.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/render/RenderGather.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

ParticleSystem::ParticleSystem(std::string effect, bool playOnAwake)
    : _name(std::move(effect)), _playOnAwake(playOnAwake) {}

void ParticleSystem::Prepare() {
    if (_prepared) {
        return;
    }
    // Set before the lookup, so a failed one is neither repeated nor logged again.
    _prepared = true;
    RenderWorld* world = World();
    const ParticleEffectDef* def = world != nullptr ? world->Effects().Find(_name) : nullptr;
    if (def == nullptr) {
        if (world != nullptr) {
            Log::Error("Particle system on \"{}\": unknown effect \"{}\"", Object().Name(), _name);
        }
        return;
    }
    _effect = std::make_unique<ParticleEffect>(*def);
}

void ParticleSystem::Awake() {
    Prepare();
    if (!_effect) {
        return;
    }
    // Effects are built with the same default seed; without this, copies of one effect would
    // scatter identically.
    _effect->Reseed(static_cast<std::uint32_t>(Shared().Get<Random>().Range(1, 1 << 30)));
    if (_playOnAwake) {
        Play();
    }
}

void ParticleSystem::Play() {
    if (_effect) {
        // Bursts spawn inside Play, so the position must be current first.
        _effect->SetPosition(Object().Position());
        _effect->Play();
    }
}

void ParticleSystem::Stop(bool clear) {
    if (_effect) {
        _effect->Stop(clear);
    }
}

void ParticleSystem::Update() {
    if (_effect) {
        // Moved before ageing, so looping emitters spawn at the object's present place.
        _effect->SetPosition(Object().Position());
        _effect->Update(Shared().Get<Time>().deltaTime);
    }
}

void ParticleSystem::Gather(RenderGather& gather) {
    if (_effect) {
        _effect->Emit(gather.Frame().effects, gather.Right(), gather.Up());
    }
}

} // namespace Engine
