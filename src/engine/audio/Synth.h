#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

/// The waveform of a synthesiser layer.
enum class Waveform { Square, Saw, Sine, Triangle, Noise };

/// One layer of a synthesised sound, in the manner of the classic sound-effect generators: an
/// oscillator with a pitch slide, vibrato and a pitch jump, an attack-sustain-punch-decay envelope,
/// and a resonant low-pass and a high-pass filter. Seconds and hertz throughout.
struct SynthLayer {
    Waveform wave = Waveform::Square;
    float delay = 0;             ///< Start within the sound. [Limit: >= 0]
    float gain = 1;              ///< Level of this layer in the mix. [Limit: >= 0]
    float frequency = 440;       ///< Start pitch. [Limit: > 0]
    float frequencyLimit = 20;   ///< The slides never take the pitch below this. [Limit: > 0]
    float slide = 0;             ///< Pitch change in octaves per second.
    float slideAcceleration = 0; ///< Change of the slide in octaves per second per second.
    float vibratoDepth = 0;      ///< Semitones either side. [Limit: >= 0]
    float vibratoRate = 0;       ///< Vibrato cycles per second. [Limit: >= 0]
    float jumpAt = 0;            ///< When the pitch jumps (0: never). [Limit: >= 0]
    float jump = 1;              ///< Pitch factor of the jump. [Limit: > 0]
    float duty = 0.5f;           ///< Share of a square period spent high. [Limit: 0.05..0.95]
    float dutySweep = 0;         ///< Change of the duty per second.
    float attack = 0;            ///< Envelope rise. [Limit: >= 0]
    float sustain = 0.1f;        ///< Envelope hold. [Limit: >= 0]
    float punch = 0;             ///< Extra level at the start of the hold, fading over it. [Limit: 0..1]
    float decay = 0.2f;          ///< Envelope fall to silence. [Limit: >= 0]
    float lowPass = 0;           ///< Low-pass cutoff (0: off). [Limit: >= 0]
    float lowPassSweep = 0;      ///< Cutoff change in octaves per second.
    float resonance = 0;         ///< Low-pass resonance. [Limit: 0..0.9]
    float highPass = 0;          ///< High-pass cutoff (0: off). [Limit: >= 0]
    std::uint32_t seed = 1;      ///< Seed of the noise: the same seed gives the same sound.

    /// Seconds from the layer's start to the end of its envelope.
    float Length() const { return attack + sustain + decay; }
};

/// Renders `layer` with its pitch scaled by `pitch` and adds it into `out` (mono, `sampleRate`
/// samples a second) from sample `start`, wrapping past the end when `wrap` is set (a loop) and
/// growing `out` otherwise.
void MixLayer(const SynthLayer& layer, float pitch, int sampleRate, std::size_t start, bool wrap,
              std::vector<float>& out);

/// Scales `samples` so that their largest magnitude is `peak` (silence stays silent).
void Normalise(std::vector<float>& samples, float peak);

/// Ramps the first and last `seconds` of `samples` from and to silence, so that a sound starts
/// and ends without a click.
void FadeEnds(std::vector<float>& samples, int sampleRate, float seconds);

} // namespace Engine
