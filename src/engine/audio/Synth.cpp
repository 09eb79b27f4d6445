/*
 * Synthesises sound layers and finishes the mixed result. MixLayer runs oscillator, filters and
 * envelope, in that order, at a multiple of the output rate, averages the sub-samples and adds
 * them to the caller's buffer. Phase, noise and filter state live within one call, so layers meet
 * only in that buffer. Normalise and FadeEnds work on the whole buffer and belong after the last
 * layer.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr int kOversampling = 8; ///< Sub-samples per output sample: keeps square and saw waves from aliasing.
constexpr int kNoiseSteps = 32;  ///< New noise values per oscillator period.

/// A small deterministic generator for the noise waveform (the same on every machine).
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    // The top 24 bits fit a float exactly, so the result covers -1 up to but not including 1.
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        return float(_state >> 8) / float(1u << 24) * 2.f - 1.f;
    }

private:
    std::uint32_t _state;
};

// The strict comparisons skip a phase of zero length, so no division by zero occurs. With attack
// 0.1, sustain 0.2 and punch 0.5, the level at 0.2 s is 1 + 0.5 * 0.5 = 1.25.
float Envelope(const SynthLayer& layer, float t) {
    if (t < layer.attack)
        return t / layer.attack;
    t -= layer.attack;
    if (t < layer.sustain)
        return 1.f + layer.punch * (1.f - t / layer.sustain);
    t -= layer.sustain;
    if (t < layer.decay)
        return 1.f - t / layer.decay;
    return 0.f;
}

float Oscillator(Waveform wave, double phase, float duty, float noise) {
    switch (wave) {
    case Waveform::Square:
        return phase < duty ? 1.f : -1.f;
    case Waveform::Saw:
        return float(2 * phase - 1);
    case Waveform::Sine:
        return float(std::sin(2 * std::numbers::pi * phase));
    case Waveform::Triangle:
        return float(1 - 4 * std::abs(phase - 0.5));
    case Waveform::Noise:
        return noise;
    }
    return 0.f;
}

/// Chamberlin state-variable low-pass with resonance.
struct LowPass {
    float low = 0, band = 0;
    float Step(float in, float cutoff, float resonance, float rate) {
        // Capping the cutoff at a sixth of the rate keeps f at or below 2 * sin(pi / 6) = 1;
        // beyond that this filter can become unstable.
        const float f = 2.f * std::sin(std::numbers::pi_v<float> * std::min(cutoff, rate / 6.f) / rate);
        const float damping = std::max(0.1f, std::numbers::sqrt2_v<float> * (1.f - resonance));
        low += f * band;
        const float high = in - low - damping * band;
        band += f * high;
        return low;
    }
};

/// One-pole high-pass.
struct HighPass {
    float previousIn = 0, out = 0;
    float Step(float in, float cutoff, float rate) {
        const float rc = 1.f / (2.f * std::numbers::pi_v<float> * cutoff);
        const float a = rc / (rc + 1.f / rate);
        out = a * (out + in - previousIn);
        previousIn = in;
        return out;
    }
};

} // namespace

void MixLayer(const SynthLayer& layer, float pitch, int sampleRate, std::size_t start, bool wrap,
              std::vector<float>& out) {
    const std::size_t first = start + std::size_t(std::lround(layer.delay * sampleRate));
    const std::size_t count = std::size_t(std::ceil(layer.Length() * sampleRate));
    if (!wrap && out.size() < first + count)
        out.resize(first + count, 0.f);
    // Also protects the modulo below from a buffer of size zero when wrapping.
    if (out.empty())
        return;
    const float rate = float(sampleRate * kOversampling);
    NoiseSource noise(layer.seed);
    float noiseValue = noise.Next();
    double phase = 0;
    int noiseStep = 0;
    LowPass lowPass;
    HighPass highPass;
    for (std::size_t i = 0; i < count; ++i) {
        float sum = 0;
        for (int s = 0; s < kOversampling; ++s) {
            const float t = (float(i) * kOversampling + float(s)) / rate;
            const float octaves = layer.slide * t + 0.5f * layer.slideAcceleration * t * t;
            // The limit is applied before the jump and the vibrato, so those two can still take
            // the pitch below it.
            float frequency = std::max(layer.frequency * pitch * std::exp2(octaves), layer.frequencyLimit);
            if (layer.jumpAt > 0 && t >= layer.jumpAt)
                frequency *= layer.jump;
            if (layer.vibratoDepth > 0)
                frequency *= std::exp2(layer.vibratoDepth / 12.f *
                                       std::sin(2.f * std::numbers::pi_v<float> * layer.vibratoRate * t));
            frequency = std::min(frequency, float(sampleRate) * 0.5f);
            // Accumulating the phase keeps the wave continuous while the frequency changes.
            phase += frequency / rate;
            phase -= std::floor(phase);
            // Noise is renewed by phase, so its character follows the pitch: 440 Hz draws about
            // 14080 values a second.
            const int step = int(phase * kNoiseSteps);
            if (step != noiseStep) {
                noiseStep = step;
                noiseValue = noise.Next();
            }
            const float duty = std::clamp(layer.duty + layer.dutySweep * t, 0.05f, 0.95f);
            float sample = Oscillator(layer.wave, phase, duty, noiseValue);
            if (layer.lowPass > 0)
                sample = lowPass.Step(sample, layer.lowPass * std::exp2(layer.lowPassSweep * t),
                                      layer.resonance, rate);
            if (layer.highPass > 0)
                sample = highPass.Step(sample, layer.highPass, rate);
            sum += sample * Envelope(layer, t);
        }
        // In a loop of 88200 samples, position 88300 lands on 100, under the notes at the start.
        const std::size_t at = wrap ? (first + i) % out.size() : first + i;
        out[at] += layer.gain * sum / kOversampling;
    }
}

void Normalise(std::vector<float>& samples, float peak) {
    float largest = 0;
    for (float s : samples)
        largest = std::max(largest, std::abs(s));
    if (largest <= 0)
        return;
    const float scale = peak / largest;
    for (float& s : samples)
        s *= scale;
}

void FadeEnds(std::vector<float>& samples, int sampleRate, float seconds) {
    // At most half the samples, so the two ramps never overlap; a buffer of one sample or none is
    // left alone. At 44100 Hz, 0.004 s gives 177 samples.
    const std::size_t ramp = std::min(samples.size() / 2, std::size_t(seconds * sampleRate) + 1);
    for (std::size_t i = 0; i < ramp; ++i) {
        const float gain = float(i) / float(ramp);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

} // namespace Engine
