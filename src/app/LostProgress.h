#pragma once

#include "app/RunFailure.h"

#include <optional>

namespace Engine {
class Runtime;
}

// At the end of a run, what of the player's progress is not on disk ends the run with kExitProgressLost.

/// Analytics events of this run that could not be written, with their count; none when all were.
/// Call it before the runtime shuts down (the reporter goes with it).
std::optional<RunFailure> LostEvents(Engine::Runtime& runtime);
/// A last save that failed; none when the progress is on disk. Call it after the runtime shut down,
/// when the quit's save was made.
std::optional<RunFailure> LostSave();
