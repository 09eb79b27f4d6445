#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// Keeps a handler subscribed to an AdsEvent while it lives; destroying or resetting it unsubscribes.
/// Safe to outlive the event.
class AdsSubscription {
public:
    AdsSubscription() = default;
    explicit AdsSubscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    AdsSubscription(AdsSubscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, {})) {}
    AdsSubscription& operator=(AdsSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, {});
        }
        return *this;
    }
    AdsSubscription(const AdsSubscription&) = delete;
    AdsSubscription& operator=(const AdsSubscription&) = delete;
    ~AdsSubscription() { Reset(); }

    void Reset() {
        if (auto unsubscribe = std::exchange(_unsubscribe, {}))
            unsubscribe();
    }

private:
    std::function<void()> _unsubscribe;
};

/// A notification of the SDK: handlers run in the order they subscribed. While it is raised, a handler
/// that is unsubscribed is no longer called and one that subscribes waits for the next raise.
template <class... Args> class AdsEvent {
public:
    using Handler = std::function<void(const Args&...)>;

    AdsEvent() : _handlers(std::make_shared<List>()) {}

    [[nodiscard]] AdsSubscription Subscribe(Handler handler) {
        int id = ++_lastId;
        _handlers->emplace_back(id, std::move(handler));
        std::weak_ptr<List> weak = _handlers;
        return AdsSubscription([weak, id] {
            if (auto list = weak.lock())
                std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
        });
    }

    void Raise(const Args&... args) const {
        const List snapshot = *_handlers;
        for (const auto& [id, handler] : snapshot)
            if (IsSubscribed(id))
                handler(args...);
    }

    std::size_t HandlerCount() const { return _handlers->size(); }

private:
    using List = std::vector<std::pair<int, Handler>>;

    bool IsSubscribed(int id) const {
        for (const auto& entry : *_handlers)
            if (entry.first == id)
                return true;
        return false;
    }

    std::shared_ptr<List> _handlers;
    int _lastId = 0;
};

} // namespace Engine
