/*
 * Takes an exclusive flock on a file in the data folder and keeps the descriptor open to hold it.
 * The file's text is the holder's process id, there only for the error message; the lock itself
 * decides.
 */
#include "engine/core/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace Engine {

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0)
        close(_fd);
}

Status DataFolderLock::Acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / fileName;
    // Not truncated on opening, because the file may name a running holder. O_CLOEXEC keeps
    // programs started from here from inheriting the lock.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Error{file.string(), "", "a lock file that can be opened", std::strerror(errno)};
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, as pread and close can change errno.
        const int cause = errno;
        char holder[32] = {};
        const ssize_t n = pread(fd, holder, sizeof holder - 1, 0);
        close(fd);
        const std::string pid = n > 0 ? std::string(holder, std::size_t(n)) : "unknown";
        if (cause == EWOULDBLOCK)
            return Error{
                folder.string(), "",
                "a data folder of its own: process " + pid +
                    " (another slingshot or its save tool) is using it; end that process or pass another "
                    "--data-dir",
                ""};
        return Error{file.string(), "", "a lock on the data folder", std::strerror(cause)};
    }
    const std::string pid = std::to_string(getpid());
    // Emptied first: writing "99" over "12345" would otherwise leave "99345".
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
        close(fd);
        return Error{file.string(), "", "a lock file that can be written", std::strerror(errno)};
    }
    _fd = fd;
    return {};
}

} // namespace Engine
