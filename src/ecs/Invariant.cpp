/*
 * Reports a condition that does not hold through one replaceable function shared by the whole
 * process, standard error by default.
 */
#include "ecs/Invariant.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace Ecs {

namespace {

void WriteToStderr(std::string_view text) {
    std::cerr << text << '\n';
}

InvariantReporter& Reporter() {
    static InvariantReporter reporter = WriteToStderr;
    return reporter;
}

} // namespace

void SetInvariantReporter(InvariantReporter reporter) {
    Reporter() = reporter ? reporter : WriteToStderr;
}

// With NDEBUG defined, a failed check returns false so that the caller can back out, as
// Filter::Each does.
bool Invariant(bool holds, std::string_view what, std::source_location where) {
    if (holds) {
        return true;
    }
    Reporter()("Broken invariant at " + std::string(where.file_name()) + ":" + std::to_string(where.line()) +
               " in " + where.function_name() + ": " + std::string(what));
#ifndef NDEBUG
    std::abort();
#endif
    return false;
}

} // namespace Ecs
