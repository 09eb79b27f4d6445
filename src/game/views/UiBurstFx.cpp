/*
 * Drives a widget's scale and rotation from a routine that steps once a frame and has no end of
 * its own.
 */
#include "game/views/UiBurstFx.h"

#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Client {
namespace {

/// Rises from 0 past 1 and settles at 1 (an "ease out back" curve).
float Overshoot(float t) {
    constexpr float c = 1.70158f;
    const float u = t - 1;
    // At t = 0 the terms give 1 - (c + 1) + c = 0, at t = 0.5 about 1.09, at t = 1 exactly 1.
    return 1 + (c + 1) * u * u * u + c * u * u;
}

} // namespace

void UiBurstFx::Play() {
    Object().SetActive(true);
    // Activating the object may already have started a burst through OnEnable; two would drive the
    // same transform.
    StopAllRoutines();
    StartRoutine(Burst());
}

void UiBurstFx::OnEnable() {
    if (playOnEnable)
        StartRoutine(Burst());
}

Engine::Routine UiBurstFx::Burst() {
    float t = 0, angle = 0;
    while (true) {
        const float dt = Shared().Get<Engine::Time>().deltaTime;
        // Held at 1 once the pop is over, so the scale rests while the angle goes on growing.
        t = std::min(t + dt / popSeconds, 1.0f);
        angle += turnDegreesPerSecond * dt;
        const float scale = Overshoot(t);
        Object().SetLocalScale({scale, scale, 1});
        Object().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
        co_await Engine::NextFrame();
    }
}

} // namespace Client
