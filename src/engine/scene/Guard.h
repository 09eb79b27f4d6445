#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <string_view>

namespace Engine {

/// Runs one engine callback; an exception that escapes it is logged at error level with its
/// text and the frame goes on, as the player must never see a crash.
template <class F> void Guarded(std::string_view owner, std::string_view step, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("{}.{}: {}", owner, step, e.what());
    } catch (...) {
        Log::Error("{}.{}: unknown exception", owner, step);
    }
}

} // namespace Engine
