#pragma once

#include "engine/core/Result.h"

#include <optional>

namespace Engine {

/// Whether the run goes on: a quit asked for, or a failure that stops it.
class RunControl {
public:
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    /// The game cannot go on: the run stops at the end of this frame and ends with this failure.
    /// The first failure is kept; later ones are already in the log.
    void Fail(Error error);
    /// The failure that stopped the run, if one did.
    const std::optional<Error>& Failure() const { return _failure; }

private:
    std::optional<Error> _failure;
    bool _quitRequested = false;
};

} // namespace Engine
