/*
 * Pulses an object's scale along a sine while in the Bounce state. SetState restarts the pulse and
 * puts the scale back to 1, so leaving Bounce does not freeze the hand at an odd size.
 */
#include "game/views/UiHelpPointer.h"

#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Client {

void UiHelpPointer::SetState(State state) {
    _stateTime = 0;
    _state = state;
    Object().SetLocalScale(glm::vec3(1));
}

void UiHelpPointer::SetPositionOfCanvas(const glm::vec3& position) {
    Object().SetPosition({position.x, position.y, Object().Position().z});
}

void UiHelpPointer::SetPointingDown(bool down) {
    Object().SetLocalRotation(glm::angleAxis(down ? glm::pi<float>() : 0.0f, glm::vec3(0, 0, 1)));
}

void UiHelpPointer::Update() {
    if (_state != State::Bounce)
        return;
    // Counts radians, not seconds: at the default speed of 4 a full pulse takes 2 * pi / 4, about
    // 1.57 s, and the scale runs between 0.85 and 1.15.
    _stateTime += Shared().Get<Engine::Time>().deltaTime * bounceSpeed;
    // A range wider than the default scale would turn the hand inside out.
    const float scale = std::max(0.0f, bounceScaleDefault + std::sin(_stateTime) * bounceScaleRange);
    Object().SetLocalScale(glm::vec3(scale));
}

} // namespace Client
