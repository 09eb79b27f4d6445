/*
 * Replaces a file in a fixed order: write the temporary file, flush it, close it, rename it over
 * the target, then sync the folder. The first step to fail stops the later ones, and its error is
 * returned after the temporary file is removed.
 */
#include "game/core/save/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <optional>
#include <unistd.h>

namespace Tavrine {
namespace {

/// The failed step as an error: the file, what it should have allowed and the system's reason.
Engine::Error Failure(const std::filesystem::path& path, std::string expected) {
    return Engine::Error{path.string(), "", std::move(expected), std::strerror(errno)};
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for Failure to describe.
            if (written == 0)
                errno = EIO;
            return false;
        }
        // A write may take only part: after 4096 of 10000 bytes, the loop goes on with the
        // remaining 5904.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

/// Makes the rename itself durable. Best effort: some file systems cannot sync a folder, and the new file
/// is already complete and in place.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    // Appended to the whole name, so "a.dat" gives "a.dat.tmp" in the same folder; a rename cannot
    // cross file systems.
    temporary += ".tmp";
    return temporary;
}

Engine::Status AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = TemporaryPath(path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Failure(temporary, "a temporary file that can be created");
    std::optional<Engine::Error> error;
    if (!WriteAll(fd, bytes))
        error = Failure(temporary, "a temporary file that can be written whole");
    else if (::fsync(fd) != 0)
        error = Failure(temporary, "a temporary file that can be flushed to the disk");
    // The descriptor is closed even after a failure, but an earlier error is kept.
    if (::close(fd) != 0 && !error)
        error = Failure(temporary, "a temporary file that can be closed");
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = Failure(path, fmt::format("a file that {} can be renamed over", temporary.string()));
    if (error) {
        ::unlink(temporary.c_str());
        return *std::move(error);
    }
    SyncFolder(path.parent_path());
    return {};
}

} // namespace Tavrine
