#pragma once

#include "engine/anim/AnimatorController.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// The values of a controller's parameters for one animator. A trigger stays set until a
/// transition that tests it is taken (or it is reset).
class AnimatorParameters {
public:
    /// Every boolean false, every trigger clear.
    void Reset(const AnimatorController& controller);

    /// Sets a boolean, or sets (true) or clears (false) a trigger; false when no parameter has this
    /// identifier.
    bool Set(std::int32_t id, bool value);
    /// The value of a boolean or whether a trigger is set; false for an unknown identifier.
    bool Get(std::int32_t id) const;
    bool Has(std::int32_t id) const { return Index(id) >= 0; }

    /// Whether every condition of `transition` holds.
    bool Holds(const AnimatorTransition& transition) const;
    /// Clears the triggers that `transition` tests.
    void Consume(const AnimatorTransition& transition);
    /// Calls `visit(id, value)` for every boolean.
    template <class F> void ForEachBool(F&& visit) const {
        for (std::size_t i = 0; i < _values.size(); ++i) {
            if ((*_defs)[i].type == AnimatorParameterType::Bool) {
                visit((*_defs)[i].id, _values[i]);
            }
        }
    }

private:
    int Index(std::int32_t id) const;

    const std::vector<AnimatorParameterDef>* _defs = nullptr;
    std::vector<bool> _values;
};

} // namespace Engine
