#pragma once

#include "engine/scene/Behaviour.h"

#include <functional>
#include <vector>

namespace Client {

/// A click target: a click on its widget calls everything subscribed to `onAction`.
class UiClickAction : public Engine::Behaviour {
public:
    using Action = std::function<void()>;

    /// Subscribes `action`; returns the id that unsubscribes it.
    int Subscribe(Action action);
    void Unsubscribe(int id);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Subscription {
        int id;
        Action action;
    };
    void OnClick();

    std::vector<Subscription> _actions;
    int _nextId = 1;
    int _clickSubscription = 0;
};

} // namespace Client
