#pragma once

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"

#include <exception>
#include <string_view>

namespace Engine {

namespace Detail {
/// Runs `call`; on an exception logs it with the owner's name, which `ownerName` gives only then.
template <class Name, class F> void GuardedWith(Name&& ownerName, std::string_view step, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("{}.{}: {}", ownerName(), step, e.what());
    } catch (...) {
        Log::Error("{}.{}: unknown exception", ownerName(), step);
    }
}
} // namespace Detail

/// Runs one engine callback; an exception that escapes it is logged at error level with its
/// text and the frame goes on, as the player must never see a crash.
template <class F> void Guarded(std::string_view owner, std::string_view step, F&& call) {
    Detail::GuardedWith([owner] { return owner; }, step, std::forward<F>(call));
}

/// The same for a behaviour's step; its type name is worked out only when something failed.
template <class F> void Guarded(const Behaviour& owner, std::string_view step, F&& call) {
    Detail::GuardedWith([&owner] { return owner.TypeName(); }, step, std::forward<F>(call));
}

} // namespace Engine
