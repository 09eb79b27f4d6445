#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Paths;

/// A 64-bit FNV-1a hash of `bytes` continued from `seed`, for cache keys (not for security).
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed = 14695981039346656037ull);

/// Work done on content at start-up (a font's distance field, the interface's sprites) kept in a
/// folder between runs, one file per name, under a key that hashes its sources and how it was made.
/// A cache without a folder keeps nothing. Losing a file costs only the work again.
class BakeCache {
public:
    BakeCache() = default;
    explicit BakeCache(std::filesystem::path folder) : _folder(std::move(folder)) {}
    /// The cache folder of the data folder; no cache when the game runs without one.
    static BakeCache Of(const Paths& paths);

    /// The bytes kept as `name` under `key`; nothing when there are none, they were made from other
    /// sources, or the file is broken (said in one log line; the next Store replaces it).
    std::optional<std::string> Find(std::string_view name, std::uint64_t key) const;
    /// Keeps `bytes` as `name` under `key`, replacing the file whole (written aside, then renamed).
    /// A failure is said in one log line and otherwise ignored: the next start does the work again.
    void Store(std::string_view name, std::uint64_t key, std::string_view bytes) const;

    std::filesystem::path File(std::string_view name) const;

private:
    std::filesystem::path _folder;
};

} // namespace Engine
