/*
 * Reads and writes whole files in binary mode, so line endings stay as they are, and turns each
 * stream failure into an error with the file's path.
 */
#include "engine/core/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Engine {

Result<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::error_code code;
    // A folder opens as a stream on Linux and reads as empty text.
    if (std::filesystem::is_directory(file, code))
        return Error{file.string(), "", "a readable file", "a folder"};
    // Cleared so that a failed open does not report the reason of some earlier call.
    errno = 0;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return Error{file.string(), "", "a readable file", errno ? std::strerror(errno) : ""};
    std::stringstream buffer;
    buffer << stream.rdbuf();
    // An empty file sets the fail bit of the buffer, not of this stream, so it reads as empty
    // text.
    if (stream.bad())
        return Error{file.string(), "", "a readable file", "a read error"};
    return buffer.str();
}

Status WriteTextFile(const std::filesystem::path& file, std::string_view text) {
    errno = 0;
    std::ofstream stream(file, std::ios::trunc | std::ios::binary);
    if (!stream)
        return Error{file.string(), "", "a file that can be written", errno ? std::strerror(errno) : ""};
    stream << text;
    // Closing flushes buffered text, so a full disk may show only now; the check has to follow.
    stream.close();
    if (!stream)
        return Error{file.string(), "", "a file that can be written", "a write error"};
    return {};
}

} // namespace Engine
