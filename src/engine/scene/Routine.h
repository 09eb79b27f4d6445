#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace Engine {

struct Time;

/// A routine: a coroutine that waits on frames, game time or real time.
///
///     Routine Blink(SceneObject& o) { while (true) { o.SetActive(!o.ActiveSelf()); co_await
///     WaitForSeconds{0.5f}; } } behaviour.StartRoutine(Blink(obj));
class Routine {
public:
    enum class Clock { Frames, GameTime, RealTime };

    struct promise_type {
        const Time* time = nullptr;
        Clock clock = Clock::Frames;
        double deadline = 0; ///< Frame number or clock reading at which the wait ends.
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        void Wait(Clock waitClock, double amount);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Release(); }

    /// Binds the routine to a clock and runs it to its first wait.
    void Begin(const Time& time);
    /// Resumes the routine when its wait is over; true while it has more to do.
    /// An exception that escaped the routine is rethrown here once.
    bool Tick();
    bool Done() const { return !_handle || _handle.done(); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    bool Ready() const;
    void Resume();
    void Release() {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }

    Handle _handle;
};

namespace Detail {
struct WaitAwaiter {
    Routine::Clock clock;
    double amount;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const { handle.promise().Wait(clock, amount); }
    void await_resume() const noexcept {}
};
} // namespace Detail

/// Waits until the next frame.
inline Detail::WaitAwaiter NextFrame() {
    return {Routine::Clock::Frames, 1};
}
/// Waits `seconds` of game time.
inline Detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {Routine::Clock::GameTime, seconds};
}
/// Waits `seconds` of real (unscaled) time.
inline Detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {Routine::Clock::RealTime, seconds};
}

} // namespace Engine
