#pragma once

namespace Engine {
class Runtime;
}

// At the end of a run, what of the player's progress is not on disk is printed on standard error and
// ends the run with kExitProgressLost; each returns 0 when everything was written.

/// Analytics events of this run that could not be written, with their count. Call it before the
/// runtime shuts down (the reporter goes with it).
int ReportLostEvents(Engine::Runtime& runtime);
/// A last save that failed. Call it after the runtime shut down, when the quit's save was made.
int ReportLostSave();
