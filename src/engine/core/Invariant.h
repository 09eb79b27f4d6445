#pragma once

#include <source_location>
#include <string_view>

namespace Engine {

/// Checks a programming invariant. When it is broken, logs "Broken invariant at <file>:<line> in
/// <function>: <what>" at error level; a debug build then stops at once, a release build goes on
/// and the caller takes the way out that the game allows. Returns `holds`:
/// `if (!Invariant(attached, "the emitter is attached")) return;`.
bool Invariant(bool holds, std::string_view what,
               std::source_location where = std::source_location::current());

} // namespace Engine
