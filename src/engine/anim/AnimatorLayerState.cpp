#include "engine/anim/AnimatorLayerState.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

void AnimatorLayerState::Reset(const AnimatorLayerDef& def, std::size_t boneCount) {
    weight = def.weight;
    _pose.Reset(boneCount);
    _from.Reset(boneCount);
    _blend.Reset(boneCount); // sized now: the first fade allocates nothing
    Play(def.defaultState, 0, def);
}

void AnimatorLayerState::Play(int state, float normalizedTime, const AnimatorLayerDef& def) {
    _state = state;
    _time = static_cast<double>(normalizedTime) * def.states[static_cast<std::size_t>(state)].clip->length;
    _previousTime = _time;
    _justEntered = true;
    _fadeElapsed = 0;
    _fadeDuration = 0;
}

double AnimatorLayerState::NormalizedTime(const AnimatorLayerDef& def) const {
    return _time / def.states[static_cast<std::size_t>(_state)].clip->length;
}

bool AnimatorLayerState::ExitTimeReached(const AnimatorLayerDef& def,
                                         const AnimatorTransition& transition) const {
    if (!transition.hasExitTime) {
        return true;
    }
    if (_justEntered) {
        return false;
    }
    const AnimationClip& clip = *def.states[static_cast<std::size_t>(_state)].clip;
    const double now = _time / clip.length;
    if (!clip.loop) {
        return now >= transition.exitTime;
    }
    // A loop leaves in the frame its playback passes the exit time (of any loop from the first on).
    const double before = _previousTime / clip.length;
    const double exit = transition.exitTime;
    return now >= exit && std::floor(before - exit) < std::floor(now - exit);
}

bool AnimatorLayerState::TakeTransition(const AnimatorLayerDef& def, AnimatorParameters& parameters) {
    for (const AnimatorTransition& transition : def.anyState) {
        const bool blocked = (transition.to == _state && !transition.canTransitionToSelf) ||
                             std::find(transition.notFrom.begin(), transition.notFrom.end(), _state) !=
                                 transition.notFrom.end();
        if (!parameters.Holds(transition) || !ExitTimeReached(def, transition)) {
            continue;
        }
        // A state that refuses the transition spends its triggers: a trigger pulled at a dead body
        // must not fire once the body is reset.
        parameters.Consume(transition);
        if (!blocked) {
            Enter(def, transition);
            return true;
        }
    }
    if (InTransition()) {
        return false; // a state's own transitions wait until it has faded in
    }
    for (const AnimatorTransition& transition : def.transitions) {
        if (transition.from == _state && parameters.Holds(transition) && ExitTimeReached(def, transition)) {
            parameters.Consume(transition);
            Enter(def, transition);
            return true;
        }
    }
    return false;
}

void AnimatorLayerState::Enter(const AnimatorLayerDef& def, const AnimatorTransition& transition) {
    _from = _pose;
    Play(transition.to, transition.offset, def);
    _fadeDuration = transition.duration;
}

const AnimationPose& AnimatorLayerState::Sample(const AnimatorLayerDef& def) {
    const AnimatorStateDef& state = def.states[static_cast<std::size_t>(_state)];
    const AnimationClip& clip = *state.clip;
    const float t = clip.LocalTime(_time);
    _pose.Reset(def.mask);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const auto bone = static_cast<std::size_t>(state.bones[i]);
        _pose.rotations[bone] = clip.SampleRotation(clip.tracks[i], t);
        _pose.positions[bone] = clip.SamplePosition(clip.tracks[i], t);
    }
    if (InTransition()) {
        // Fade from the snapshot, eased in and out so that the change of motion has no kink.
        const float s = std::clamp(_fadeElapsed / _fadeDuration, 0.f, 1.f);
        _blend = _from;
        _blend.BlendTowards(_pose, def.mask, s * s * (3 - 2 * s));
        std::swap(_pose, _blend);
    }
    return _pose;
}

} // namespace Engine
