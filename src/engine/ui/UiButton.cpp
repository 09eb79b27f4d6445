/*
 * Shrinks a widget while it is pressed and passes presses and clicks to the nearest canvas's
 * emitter, if that is attached. Release or disabling puts back the saved scale.
 */
#include "engine/ui/UiButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"

namespace Engine {

void UiButton::OnPointerDown() {
    if (!interactable)
        return;
    // A repeated press must not save the shrunk scale: 1 would become 0.94, and Release would then
    // restore 0.94.
    if (!_pressed) {
        _pressed = true;
        _scaleBeforePress = Object().LocalScale();
        Object().SetLocalScale(_scaleBeforePress * pressedScale);
    }
    if (UiCanvas* canvas = Object().GetBehaviourInParent<UiCanvas>();
        canvas && canvas->Emitter().IsAttached())
        canvas->Emitter().PointerDown(Object().Name());
}

void UiButton::OnPointerClick() {
    if (!interactable)
        return;
    if (UiCanvas* canvas = Object().GetBehaviourInParent<UiCanvas>();
        canvas && canvas->Emitter().IsAttached())
        canvas->Emitter().Click(Object().Name());
}

void UiButton::OnPointerUp() {
    Release();
}

void UiButton::OnDisable() {
    Release();
}

void UiButton::Release() {
    if (!_pressed)
        return;
    _pressed = false;
    Object().SetLocalScale(_scaleBeforePress);
}

} // namespace Engine
