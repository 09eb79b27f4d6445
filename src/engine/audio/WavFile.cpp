/*
 * Converts float samples to 16-bit ones and stores them as mono PCM WAVE data. Encode writes a
 * fixed 44-byte header followed by the samples, while Read walks the chunks of a file and accepts
 * only the format that Encode produces. Both assemble numbers byte by byte, lowest first, so the
 * machine's own byte order does not matter.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace Engine {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
// The array size of 5 admits a four-letter literal with its terminator, which is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(tag[i]));
}
std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t Get16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

} // namespace

WavFile WavFile::FromFloats(const std::vector<float>& samples, int sampleRate) {
    WavFile wav;
    wav.sampleRate = sampleRate;
    wav.samples.reserve(samples.size());
    // Clamping keeps a sample beyond full scale from wrapping to the opposite sign. The range is
    // symmetric: -1 becomes -32767.
    for (float s : samples)
        wav.samples.push_back(std::int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)));
    return wav;
}

std::vector<std::uint8_t> WavFile::Encode() const {
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples. Three samples give 36 + 6 = 42.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, std::uint32_t(sampleRate));
    Put32(out, std::uint32_t(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : samples)
        Put16(out, std::uint16_t(s));
    return out;
}

Result<WavFile> WavFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error{file.string(), "", "a sound file", "no readable file"};
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto fault = [&](std::size_t offset, std::string expected) {
        return Error{file.string(), "byte " + std::to_string(offset), std::move(expected), ""};
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return fault(0, "a RIFF WAVE header");
    WavFile wav;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Get32(&bytes[at + 4]);
        const std::size_t body = at + 8;
        // Checked before the body is touched, so the reads below stay inside the file.
        if (body + size > bytes.size())
            return fault(at, "a chunk inside the file");
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            // The size test comes first because the fields read here reach up to byte 16 of the
            // body.
            if (size < 16 || Get16(&bytes[body]) != 1 || Get16(&bytes[body + 2]) != 1 ||
                Get16(&bytes[body + 14]) != 16)
                return fault(body, "mono 16-bit PCM");
            wav.sampleRate = int(Get32(&bytes[body + 4]));
            haveFormat = true;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (!haveFormat)
                return fault(at, "the format chunk before the data");
            // An odd last byte is dropped.
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = std::int16_t(Get16(&bytes[body + 2 * i]));
            return wav;
        }
        // Chunks start at even offsets, so one of 5 bytes is followed by a padding byte and takes
        // up 6.
        at = body + size + (size & 1);
    }
    return fault(at, "a data chunk");
}

} // namespace Engine
