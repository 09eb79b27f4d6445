#pragma once

#include "engine/anim/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Bool, Trigger };

/// A parameter that code sets and transitions test, identified by ParameterId(name).
struct AnimatorParameterDef {
    std::string name;
    std::int32_t id = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
};

/// One test of a transition: a boolean has the given value, or a trigger is set (`value` true).
struct AnimatorCondition {
    int parameter = 0; ///< Index into the controller's parameters.
    bool value = true;
};

/// A way from one state to another (or from any state), taken when every condition holds and,
/// with an exit time, when the state's playback reaches it. Taking it consumes its triggers.
struct AnimatorTransition {
    int from = -1; ///< Index of the source state; -1 for an any-state transition.
    int to = 0;    ///< Index of the destination state.
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Fraction of the source clip played: a looping source leaves each time its playback passes
    /// it (1 = at the end of a loop), a one-shot source once it has played that far. [Limit: >= 0]
    float exitTime = 1;
    float duration = 0.1f; ///< Cross-fade, seconds. [Limit: >= 0]
    float offset = 0;      ///< Where the destination starts, as a fraction of its clip. [Limit: 0 to 1]
    bool canTransitionToSelf = false; ///< Any-state only: may restart its destination while it plays.
    /// Any-state only: states it never leaves. There, as in its own destination when it may not
    /// restart it, its triggers are spent without effect.
    std::vector<int> notFrom;
};

/// A state of a layer: a clip played at a speed. `bones` maps each track of the clip to the
/// controller's bone list.
struct AnimatorStateDef {
    std::string name;
    std::int32_t id = 0; ///< ParameterId(name).
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1; ///< Playback rate. [Limit: > 0]
    std::vector<int> bones;
};

/// A state machine over its own states. Layer 0 poses every bone of the controller (a bone that
/// its clip does not move stays at rest); a higher layer overrides, by its weight, only the
/// bones that its clips move.
struct AnimatorLayerDef {
    std::string name;
    float weight = 1; ///< Default weight. [Limit: 0 to 1]
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions; ///< In priority order per source state.
    std::vector<AnimatorTransition> anyState;    ///< Tried before a state's own, in order.
    std::vector<int> mask;                       ///< Indices of the bones its clips move.

    /// Index of the state with this identifier, or -1.
    int FindState(std::int32_t id) const;
};

/// The shared, read-only description that animators play: parameters, layers, the bones that
/// its clips move and whether it drives a humanoid skeleton.
struct AnimatorController {
    std::string name;
    bool humanoid = false;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;
    std::vector<std::string> bones;

    /// Index of the parameter with this identifier, or -1.
    int FindParameter(std::int32_t id) const;
};

} // namespace Engine
