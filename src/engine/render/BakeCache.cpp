/*
 * Keeps results of start-up work on disk, one file per name, each with a 32-byte header of magic,
 * key, length and hash. Store writes that layout through PutNumber, and Find reads it back at
 * fixed offsets through GetNumber, so the two have to change together. A miss or a failed write is
 * never fatal: Find returns nothing and Store only logs.
 */
#include "engine/render/BakeCache.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace Engine {
namespace {

/// Before the bytes: the magic, the key, the length of the bytes and their hash, each 8 bytes.
constexpr std::string_view kMagic = "SLBAKE01";
// Four fields of 8 bytes, at offsets 0, 8, 16 and 24; 100 bytes of content make a file of 132.
constexpr std::size_t kHeaderSize = 32;

// Copies the number in the machine's own byte order; GetNumber does the same in reverse.
void PutNumber(std::string& out, std::uint64_t value) {
    std::array<char, 8> bytes;
    std::memcpy(bytes.data(), &value, bytes.size());
    out.append(bytes.data(), bytes.size());
}

// The caller makes sure that 8 bytes follow `at`; Find tests the size first.
std::uint64_t GetNumber(std::string_view in, std::size_t at) {
    std::uint64_t value = 0;
    std::memcpy(&value, in.data() + at, sizeof value);
    return value;
}

} // namespace

// Hashes can be chained: "b" seeded with the hash of "a" gives the hash of "ab". The unsigned char
// keeps bytes above 127 from being sign-extended, and the product wraps at 64 bits.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t hash = seed;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

BakeCache BakeCache::Of(const Paths& paths) {
    const std::filesystem::path& data = paths.PersistentDataPath();
    return data.empty() ? BakeCache() : BakeCache(data / "cache");
}

// Appends to the text, so a dot in the name survives: "ui.2" becomes "ui.2.bake".
std::filesystem::path BakeCache::File(std::string_view name) const {
    return _folder / (std::string(name) + ".bake");
}

std::optional<std::string> BakeCache::Find(std::string_view name, std::uint64_t key) const {
    if (_folder.empty())
        return std::nullopt;
    const std::filesystem::path file = File(name);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* fault = nullptr;
    // The order matters: the size test makes the reads at 16 and 24 valid, and the cheap length
    // test spares hashing a truncated file.
    if (text.size() < kHeaderSize || text.compare(0, kMagic.size(), kMagic) != 0)
        fault = "no cache header";
    else if (GetNumber(text, 16) != text.size() - kHeaderSize)
        fault = "a length that is not the file's";
    else if (GetNumber(text, 24) != HashBytes(std::string_view(text).substr(kHeaderSize)))
        fault = "contents that do not match their hash";
    if (fault) {
        Log::Warning("Cache: {} is ignored and made again: it has {}", file.string(), fault);
        return std::nullopt;
    }
    // Tested last and without a warning: a whole file under another key is merely out of date.
    if (GetNumber(text, 8) != key)
        return std::nullopt; // made from other sources: made again and replaced
    return text.substr(kHeaderSize);
}

void BakeCache::Store(std::string_view name, std::uint64_t key, std::string_view bytes) const {
    if (_folder.empty())
        return;
    const std::filesystem::path file = File(name);
    // In the same folder, so the rename stays on one file system; the process id keeps two running
    // games from writing the same file.
    std::filesystem::path aside = file;
    aside += ".tmp" + std::to_string(::getpid());
    std::string out(kMagic);
    PutNumber(out, key);
    PutNumber(out, bytes.size());
    PutNumber(out, HashBytes(bytes));
    out.append(bytes);
    std::error_code code;
    std::filesystem::create_directories(_folder, code);
    {
        std::ofstream stream(aside, std::ios::binary | std::ios::trunc);
        stream.write(out.data(), std::streamsize(out.size()));
        // Closing flushes, so a full disk shows in the test below. `code` still holds the result
        // of creating the folder.
        stream.close();
        if (!stream || code) {
            std::filesystem::remove(aside, code);
            Log::Warning("Cache: {} cannot be written; it is made again at the next start", file.string());
            return;
        }
    }
    std::filesystem::rename(aside, file, code);
    if (code) {
        Log::Warning("Cache: {} cannot be replaced ({}); it is made again at the next start", file.string(),
                     code.message());
        std::filesystem::remove(aside, code);
    }
}

} // namespace Engine
