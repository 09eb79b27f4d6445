#pragma once

#include "engine/scene/Behaviour.h"

namespace Client {

/// A celebration effect on an interface widget: played, it pops up from nothing with a small
/// overshoot and then keeps turning slowly while it is shown.
class UiBurstFx : public Engine::Behaviour {
public:
    float popSeconds = 0.45f;        ///< Time to grow to full size. [Limit: > 0]
    float turnDegreesPerSecond = 25; ///< Turning speed once shown.
    bool playOnEnable = false;       ///< Plays each time the widget is shown.

    void Play();
    void OnEnable() override;

private:
    Engine::Routine Burst();
};

} // namespace Client
