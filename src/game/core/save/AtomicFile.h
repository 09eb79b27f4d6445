#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Tavrine {

/// Replaces files whole: the new bytes go to a temporary file beside the target, are flushed to the disk,
/// and the temporary file is renamed over the target. A crash or a full disk on the way leaves the old
/// file as it was.
class AtomicFile {
public:
    /// The temporary file used while `path` is written.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);

    /// Writes `bytes` to `path`; false with a message naming the file and the cause when it fails, in which
    /// case `path` is untouched and no temporary file is left.
    static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::string& error);
};

} // namespace Tavrine
