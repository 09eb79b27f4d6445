#pragma once

#include <cstdint>

namespace Engine {

/// Frame timing, advanced once per frame by the runtime. Seconds throughout.
struct Time {
    float deltaTime = 0;         ///< Game time of this frame. [Limit: >= 0]
    float smoothDeltaTime = 0;   ///< Exponentially smoothed deltaTime.
    float unscaledDeltaTime = 0; ///< Real time of this frame.
    double time = 0;             ///< Engine clock: game time since start.
    double realtimeSinceStartup =
        0; ///< Real (unscaled) time since start; headless, it follows the simulated frames.
    std::uint64_t frameCount = 0; ///< Frames completed.
    int targetFrameRate = 60;     ///< Frame cap of the windowed loop. [Limit: > 0]

    /// Starts a new frame of `gameDelta` game time and `realDelta` real time.
    void Advance(float gameDelta, float realDelta);
};

} // namespace Engine
