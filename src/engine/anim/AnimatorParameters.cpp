/*
 * Stores one animator's booleans and triggers as a list of flags that runs parallel to the
 * controller's parameter definitions. Reset ties the two lists together and has to come first. Set
 * and Get then search for a slot by identifier, while Holds and Consume take the slot number
 * straight from a transition's conditions.
 */
#include "engine/anim/AnimatorParameters.h"

namespace Engine {

void AnimatorParameters::Reset(const AnimatorController& controller) {
    // Only a pointer is kept, so the controller must outlive this object's use of it, with its
    // parameter list unchanged.
    _defs = &controller.parameters;
    _values.assign(controller.parameters.size(), false);
}

int AnimatorParameters::Index(std::int32_t id) const {
    if (_defs == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < _defs->size(); ++i) {
        if ((*_defs)[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool AnimatorParameters::Set(std::int32_t id, bool value) {
    const int index = Index(id);
    if (index < 0) {
        return false;
    }
    _values[static_cast<std::size_t>(index)] = value;
    return true;
}

bool AnimatorParameters::Get(std::int32_t id) const {
    const int index = Index(id);
    return index >= 0 && _values[static_cast<std::size_t>(index)];
}

bool AnimatorParameters::Holds(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        // One mismatch is enough to refuse; a transition without conditions holds.
        if (_values[static_cast<std::size_t>(condition.parameter)] != condition.value) {
            return false;
        }
    }
    return true;
}

void AnimatorParameters::Consume(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        // Booleans keep their value.
        if ((*_defs)[static_cast<std::size_t>(condition.parameter)].type == AnimatorParameterType::Trigger) {
            _values[static_cast<std::size_t>(condition.parameter)] = false;
        }
    }
}

} // namespace Engine
