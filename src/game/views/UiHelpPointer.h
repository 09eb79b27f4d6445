#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace Client {

/// The tutorials' pointing hand, a widget of its own on the interface canvas. It bounces in place
/// (its scale pulses) while in the Bounce state.
class UiHelpPointer : public Engine::Behaviour {
public:
    enum class State { None = 0, Bounce = 1 };

    float bounceSpeed = 4;          ///< Radians of the pulse per second.
    float bounceScaleDefault = 1;   ///< Scale at the middle of the pulse. [Limit: >= 0]
    float bounceScaleRange = 0.15f; ///< Scale added and taken away by the pulse.

    void SetState(State state);
    State GetState() const { return _state; }
    /// Moves the hand to the x and y of `position` (interface world space), keeping its own z.
    void SetPositionOfCanvas(const glm::vec3& position);
    /// Turns the hand to point down from above its position (true) or up from below it (false).
    void SetPointingDown(bool down);

    void Update() override;

private:
    float _stateTime = 0;
    State _state = State::None;
};

} // namespace Client
