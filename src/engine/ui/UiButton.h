#pragma once

#include "engine/ui/UiElement.h"

#include <glm/vec3.hpp>

namespace Engine {

/// A control: a press on its widget raises the UI pointer-down event and a click the UI click
/// event, both carrying the object's name, through the emitter of its canvas. The look of a
/// press is a slight shrink of the widget.
class UiButton : public UiPointerHandler {
public:
    float pressedScale = 0.94f; ///< Scale of the widget while pressed. [Limit: > 0]
    bool interactable = true;   ///< When false presses still land (and are blocked) but raise nothing.

    void OnPointerDown() override;
    void OnPointerClick() override;
    void OnPointerUp() override;
    void OnDisable() override;

private:
    void Release();

    bool _pressed = false;
    glm::vec3 _scaleBeforePress{1};
};

} // namespace Engine
