#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine {

/// Mono 16-bit PCM in a RIFF WAVE file: what the synthesiser writes and the mixer plays.
struct WavFile {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    /// Seconds of sound.
    double Seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }

    /// Quantises `samples` (clamped to [-1, 1]) to 16 bits.
    static WavFile FromFloats(const std::vector<float>& samples, int sampleRate);
    /// The file's bytes.
    std::vector<std::uint8_t> Encode() const;
    /// Reads a mono 16-bit PCM file; an error names the file and what is wrong with it.
    static Result<WavFile> Read(const std::filesystem::path& file);
};

} // namespace Engine
