/*
 * Passes a widget's click on to a list of subscribers, in the order they subscribed. Awake hooks
 * the click and keeps the id with which OnDestroy unhooks it.
 */
#include "game/views/UiClickAction.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElement.h"

#include <algorithm>

namespace Client {

int UiClickAction::Subscribe(Action action) {
    _actions.push_back({_nextId, std::move(action)});
    // Ids count up and are not handed out again, so a late Unsubscribe cannot hit a newer
    // subscription.
    return _nextId++;
}

void UiClickAction::Unsubscribe(int id) {
    std::erase_if(_actions, [id](const Subscription& s) { return s.id == id; });
}

void UiClickAction::Awake() {
    if (auto* element = Object().GetBehaviour<Engine::UiElement>())
        _clickSubscription = element->OnPointerClick([this] { OnClick(); });
}

void UiClickAction::OnDestroy() {
    if (auto* element = Object().GetBehaviour<Engine::UiElement>())
        element->Unsubscribe(_clickSubscription);
}

void UiClickAction::OnClick() {
    // A copy: an action may unsubscribe itself or another.
    const std::vector<Subscription> actions = _actions;
    // An action removed during this click is still called, and one added now waits for the next
    // click.
    for (const Subscription& s : actions)
        s.action();
}

} // namespace Client
