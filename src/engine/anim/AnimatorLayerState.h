#pragma once

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorParameters.h"

namespace Engine {

/// The playback of one layer of an animator: its present state and time, and the cross-fade
/// into it from the pose the layer had when the transition was taken.
class AnimatorLayerState {
public:
    /// Starts `def`'s default state from its beginning, with no fade, over `boneCount` bones.
    void Reset(const AnimatorLayerDef& def, std::size_t boneCount);

    /// Plays the layer's time forward by `deltaTime` seconds (scaled by the state's speed) and
    /// calls `fire(event)` for each event of the state's clip passed on the way.
    template <class F> void Advance(const AnimatorLayerDef& def, float deltaTime, F&& fire);
    /// Takes the first transition whose conditions hold (any-state ones first); true if one was taken.
    bool TakeTransition(const AnimatorLayerDef& def, AnimatorParameters& parameters);
    /// Jumps to `state` at `normalizedTime`, dropping any fade.
    void Play(int state, float normalizedTime, const AnimatorLayerDef& def);
    /// This layer's pose now: the state's clip at its time, faded in from the snapshot.
    const AnimationPose& Sample(const AnimatorLayerDef& def);

    int State() const { return _state; }
    /// Seconds of the state played, speed included.
    double Time() const { return _time; }
    /// The state's time as a fraction of its clip (past 1 once a one-shot has ended or a loop has wrapped).
    double NormalizedTime(const AnimatorLayerDef& def) const;
    bool InTransition() const { return _fadeDuration > 0 && _fadeElapsed < _fadeDuration; }

    float weight = 1; ///< How much this layer overrides the ones below. [Limit: 0 to 1]

private:
    bool ExitTimeReached(const AnimatorLayerDef& def, const AnimatorTransition& transition) const;
    void Enter(const AnimatorLayerDef& def, const AnimatorTransition& transition);

    int _state = 0;
    double _time = 0;
    double _previousTime = 0; ///< The time before the last advance, for exit times.
    bool _justEntered = true; ///< No advance since the state began: its exit times are not tested.
    float _fadeElapsed = 0;
    float _fadeDuration = 0;
    AnimationPose _from;  ///< The layer's pose when the present transition was taken.
    AnimationPose _pose;  ///< The last sampled pose.
    AnimationPose _blend; ///< Scratch of the fade, kept to reuse its memory.
};

template <class F> void AnimatorLayerState::Advance(const AnimatorLayerDef& def, float deltaTime, F&& fire) {
    const AnimatorStateDef& state = def.states[static_cast<std::size_t>(_state)];
    _previousTime = _time;
    _time += static_cast<double>(deltaTime) * state.speed;
    _justEntered = false;
    if (InTransition()) {
        _fadeElapsed += deltaTime;
    }
    state.clip->EventsBetween(_previousTime, _time, fire);
}

} // namespace Engine
