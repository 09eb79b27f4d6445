/*
 * Advances a coroutine by polling: each wait stores a clock and a deadline in the promise, and
 * Tick resumes once that clock reaches it.
 */
#include "engine/scene/Routine.h"

#include "engine/core/Time.h"

namespace Engine {
namespace {

double Now(const Time& time, Routine::Clock clock) {
    switch (clock) {
    case Routine::Clock::Frames:
        return double(time.frameCount);
    case Routine::Clock::GameTime:
        return time.time;
    case Routine::Clock::RealTime:
        return time.realtimeSinceStartup;
    }
    return 0;
}

} // namespace

void Routine::promise_type::Wait(Clock waitClock, double amount) {
    clock = waitClock;
    // NextFrame on frame 10 gives deadline 11, so another Tick in frame 10 does not resume.
    deadline = Now(*time, waitClock) + amount;
}

void Routine::Begin(const Time& time) {
    if (!_handle)
        return;
    _handle.promise().time = &time;
    Resume();
}

bool Routine::Ready() const {
    const promise_type& p = _handle.promise();
    return Now(*p.time, p.clock) >= p.deadline - 1e-7; // tolerate float drift of summed deltas
}

void Routine::Resume() {
    _handle.resume();
    // Taking the error out of the promise makes it surface once, in the caller of Begin or Tick.
    if (auto error = std::exchange(_handle.promise().error, nullptr))
        std::rethrow_exception(error);
}

bool Routine::Tick() {
    if (Done())
        return false;
    if (Ready())
        Resume();
    return !Done();
}

} // namespace Engine
