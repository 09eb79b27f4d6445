#pragma once

#include <string>
#include <vector>

namespace Engine {

/// While one lives, the messages that ALSA's library would print to stderr on its own (dozens of lines
/// from SDL's probe of a machine without a sound card) are kept instead, for the caller to report in
/// its own words; the library prints again once it is gone. One at a time. Keeps nothing where the
/// game is built without ALSA.
class AlsaMessages {
public:
    AlsaMessages();
    ~AlsaMessages();
    AlsaMessages(const AlsaMessages&) = delete;
    AlsaMessages& operator=(const AlsaMessages&) = delete;

    /// The messages so far, oldest first, each without ALSA's "file:line:(function)" prefix.
    std::vector<std::string> Lines() const;
};

} // namespace Engine
