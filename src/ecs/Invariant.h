#pragma once

#include <source_location>
#include <string_view>

namespace Ecs {

/// Receives the text of a broken invariant: "Broken invariant at <file>:<line> in <function>: <what>".
using InvariantReporter = void (*)(std::string_view text);

/// Replaces where broken invariants are reported; null restores the default, standard error. The
/// framework knows no log of its own: the program that has one points this at its error level.
void SetInvariantReporter(InvariantReporter reporter);

/// Checks an invariant of the framework's use (a programming error when broken). When it is broken,
/// reports it; a debug build then stops at once, a release build goes on and the caller takes its way
/// out. Returns `holds`: `if (!Invariant(alive, "the entity is alive")) return;`.
bool Invariant(bool holds, std::string_view what,
               std::source_location where = std::source_location::current());

} // namespace Ecs
