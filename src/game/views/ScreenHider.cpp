/*
 * Steers the tutorial overlay through its own object and two widgets below it. Bind finds the
 * click area and the masks' parent; until then, moving the area or choosing a mask does nothing.
 */
#include "game/views/ScreenHider.h"

#include "engine/scene/SceneObject.h"
#include "game/views/GameWidgets.h"
#include "game/views/WidgetBinding.h"

namespace Client {
namespace {
constexpr const char* kView = "ScreenHider";
}

void ScreenHider::Bind() {
    _clickArea = WidgetBinding::Find(Object(), Widgets::tutorialClickArea, kView);
    _maskParent = WidgetBinding::Find(Object(), Widgets::tutorialMasks, kView);
}

bool ScreenHider::IsActive() const {
    return Object().ActiveSelf();
}

void ScreenHider::SetActive(bool active) {
    Object().SetActive(active);
}

void ScreenHider::SetClickAreaPosition(const glm::vec3& canvasPosition) {
    if (Engine::SceneObject* area = _clickArea.Get())
        area->SetPosition({canvasPosition.x, canvasPosition.y, Object().Position().z});
}

void ScreenHider::SetMask(int id) {
    Engine::SceneObject* masks = _maskParent.Get();
    if (!masks)
        return;
    // Counts the children in order: `id` 1 of three gives off, on, off. An id that matches no
    // child, such as -1, hides them all.
    int index = 0;
    for (Engine::SceneObject* mask : masks->Children())
        mask->SetActive(index++ == id);
}

} // namespace Client
