#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace Tavrine {

/// Replaces files whole: the new bytes go to a temporary file beside the target, are flushed to the disk,
/// and the temporary file is renamed over the target. A crash or a full disk on the way leaves the old
/// file as it was.
class AtomicFile {
public:
    /// The temporary file used while `path` is written.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);

    /// Writes `bytes` to `path`, or returns the error naming the file and the system's reason, in which
    /// case `path` is untouched and no temporary file is left.
    static Engine::Status Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
};

} // namespace Tavrine
