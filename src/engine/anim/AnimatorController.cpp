/*
 * Finds states and parameters by identifier with a linear search; the first match wins, and
 * callers must test for -1 before they use the result as an index.
 */
#include "engine/anim/AnimatorController.h"

namespace Engine {

int AnimatorLayerDef::FindState(std::int32_t id) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::int32_t id) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace Engine
