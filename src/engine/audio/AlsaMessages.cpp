/*
 * Gathers ALSA's error output in one process-wide list while an AlsaMessages object exists. The
 * constructor points the library at Keep, which formats and appends each message; Lines hands out
 * a copy, and the destructor gives the output back to the library and empties the list.
 */
#include "engine/audio/AlsaMessages.h"

#include <mutex>

#if defined(SLINGSHOT_ALSA)
#include <alsa/error.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#endif

namespace Engine {
namespace {

// ALSA calls its handler on whichever thread meets the fault (SDL's audio thread too).
struct Kept {
    std::mutex mutex;
    std::vector<std::string> lines;
};

Kept& State() {
    static Kept kept;
    return kept;
}

#if defined(SLINGSHOT_ALSA)
void Keep(const char*, int, const char*, int err, const char* format, ...) {
    // Longer messages are cut to 511 characters plus the terminator.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string line = text;
    // A non-zero code adds the system's text for it after a colon.
    if (err != 0)
        line += std::string(": ") + std::strerror(err);
    const std::lock_guard lock(State().mutex);
    State().lines.push_back(std::move(line));
}
#endif

} // namespace

AlsaMessages::AlsaMessages() {
#if defined(SLINGSHOT_ALSA)
    snd_lib_error_set_handler(&Keep);
#endif
}

AlsaMessages::~AlsaMessages() {
#if defined(SLINGSHOT_ALSA)
    // Null restores ALSA's own handler; this comes before the clearing, so later messages go
    // there.
    snd_lib_error_set_handler(nullptr);
#endif
    const std::lock_guard lock(State().mutex);
    State().lines.clear();
}

std::vector<std::string> AlsaMessages::Lines() const {
    const std::lock_guard lock(State().mutex);
    return State().lines;
}

} // namespace Engine
