/*
 * Moves the clocks on by one frame; frameCount is read here but left for the caller to raise.
 */
#include "engine/core/Time.h"

namespace Engine {

void Time::Advance(float gameDelta, float realDelta) {
    constexpr float smoothing = 0.2f;
    deltaTime = gameDelta;
    unscaledDeltaTime = realDelta;
    // The first frame seeds the average, later ones move it a fifth of the way: from 0.010, a
    // frame of 0.020 gives 0.012.
    smoothDeltaTime =
        frameCount == 0 ? gameDelta : smoothDeltaTime + (gameDelta - smoothDeltaTime) * smoothing;
    time += gameDelta;
    realtimeSinceStartup += realDelta;
}

} // namespace Engine
