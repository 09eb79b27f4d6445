/*
 * Keeps the first failure of a run and turns every failure into a quit request.
 */
#include "engine/core/RunControl.h"

namespace Engine {

void RunControl::Fail(Error error) {
    if (!_failure)
        _failure = std::move(error);
    RequestQuit();
}

} // namespace Engine
