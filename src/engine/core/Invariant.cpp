/*
 * Logs a false condition with the caller's place in the source, then aborts unless NDEBUG is
 * defined.
 */
#include "engine/core/Invariant.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace Engine {

bool Invariant(bool holds, std::string_view what, std::source_location where) {
    if (holds)
        return true;
    // Comes before the abort, so the entry is written first.
    Log::Error("Broken invariant at {}:{} in {}: {}", where.file_name(), where.line(), where.function_name(),
               what);
#ifndef NDEBUG
    std::abort();
#endif
    return false;
}

} // namespace Engine
