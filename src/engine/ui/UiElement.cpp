/*
 * Places a widget's rectangle from its anchors, decides which presses land on it and passes them
 * on. Layout both reads and writes the object's local position: it remembers what it wrote, and a
 * difference at the next call is taken as a move by someone else. Press tests use the size from
 * the last Layout.
 */
#include "engine/ui/UiElement.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {

void UiElement::Layout(glm::vec2 parentSize, glm::vec2 parentPivot) {
    SceneObject& object = Object();
    glm::vec3 local = object.LocalPosition();
    // A move made since the last layout (SetPosition, a tween) becomes the new anchored position.
    if (_laidOut)
        anchoredPosition += glm::vec2(local) - _writtenPosition;
    // The parent's pivot is the origin here. For a parent 200 wide with pivot 0.5, parentMin is
    // -100; anchors 0 to 1 span 200, and a sizeDelta of -20 leaves a width of 180.
    const glm::vec2 parentMin = -parentPivot * parentSize;
    const glm::vec2 anchorLow = parentMin + anchorMin * parentSize;
    const glm::vec2 anchorSpan = (anchorMax - anchorMin) * parentSize;
    _size = glm::max(anchorSpan + sizeDelta, glm::vec2(0));
    _writtenPosition = anchorLow + anchorSpan * pivot + anchoredPosition;
    _laidOut = true;
    // Only x and y belong to the layout; z stays as the object has it.
    if (glm::vec2(local) != _writtenPosition) {
        local.x = _writtenPosition.x;
        local.y = _writtenPosition.y;
        object.SetLocalPosition(local);
    }
}

bool UiElement::ContainsLocal(glm::vec2 local) const {
    const glm::vec2 low = RectMin();
    const glm::vec2 high = RectMax();
    return local.x >= low.x && local.y >= low.y && local.x <= high.x && local.y <= high.y;
}

bool UiElement::AcceptsPress(const glm::vec3& world) const {
    if (!raycastTarget || !ContainsLocal(glm::vec2(Object().InverseTransformPoint(world))))
        return false;
    // The point goes through the hole's own transform, so a turned or scaled hole still matches.
    // An inactive hole blocks nothing out, and its raycastTarget does not matter.
    const UiElement* hole = Hole();
    if (hole && hole->Object().ActiveInHierarchy() &&
        hole->ContainsLocal(glm::vec2(hole->Object().InverseTransformPoint(world))))
        return false;
    return true;
}

int UiElement::OnPointerDown(Notification notification) {
    // Both kinds draw ids from one counter, so Unsubscribe needs no kind.
    _subscriptions.push_back({_nextId, false, std::move(notification)});
    return _nextId++;
}

int UiElement::OnPointerClick(Notification notification) {
    _subscriptions.push_back({_nextId, true, std::move(notification)});
    return _nextId++;
}

void UiElement::Unsubscribe(int id) {
    std::erase_if(_subscriptions, [id](const Subscription& s) { return s.id == id; });
}

bool UiElement::HandlesPointer() const {
    if (!_subscriptions.empty())
        return true;
    for (const auto& behaviour : Object().Behaviours())
        if (auto* handler = dynamic_cast<UiPointerHandler*>(behaviour.get()); handler && handler->Enabled())
            return true;
    return false;
}

void UiElement::Notify(bool click) {
    // Copy first: a notification may subscribe, unsubscribe or destroy the object.
    std::vector<Notification> calls;
    // A notification unsubscribed during this run is still called once; one added waits for the
    // next press or click.
    for (const Subscription& s : _subscriptions)
        if (s.click == click)
            calls.push_back(s.notification);
    std::vector<UiPointerHandler*> handlers;
    for (const auto& behaviour : Object().Behaviours())
        if (auto* handler = dynamic_cast<UiPointerHandler*>(behaviour.get()); handler && handler->Enabled())
            handlers.push_back(handler);
    // Behaviours react before subscribers, so a button has already shrunk when a press
    // notification runs.
    for (UiPointerHandler* handler : handlers)
        click ? handler->OnPointerClick() : handler->OnPointerDown();
    for (const Notification& call : calls)
        call();
}

void UiElement::NotifyPointerDown() {
    Notify(false);
}

void UiElement::NotifyPointerClick() {
    Notify(true);
}

void UiElement::NotifyPointerUp() {
    for (const auto& behaviour : Object().Behaviours())
        if (auto* handler = dynamic_cast<UiPointerHandler*>(behaviour.get()); handler && handler->Enabled())
            handler->OnPointerUp();
}

} // namespace Engine
