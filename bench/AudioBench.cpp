// The mixer: SDL_mixer mixing 16 looping sound effects, against the same device mixing nothing.
// The mixing runs on SDL's audio thread, so the figure is that thread's processor time: the counter
// "share" is its time per 16.7 ms of sound as a share of a 16.7 ms frame (0.05 is 5 % of one core).
// The output is SDL's file driver writing to /dev/null without waiting, so that the thread mixes as
// fast as it can and nothing else sets its pace.

#include "Figures.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/audio/SoundDefinitions.h"

#include <SDL_mixer.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

using namespace Bench;

constexpr int kFramesPerFrame = 44100 / 60; ///< Sound frames in one 16.7 ms frame of the game.

/// Processor time of the audio thread and the sound frames it mixed, counted after each buffer.
struct MixClock {
    std::atomic<std::int64_t> frames{0};
    std::atomic<std::int64_t> cpuNanoseconds{0};
    std::int64_t last = -1;

    static void PostMix(void* self, Uint8*, int bytes) {
        auto& clock = *static_cast<MixClock*>(self);
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        const std::int64_t ns = std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
        if (clock.last >= 0)
            clock.cpuNanoseconds += ns - clock.last;
        clock.last = ns;
        clock.frames += bytes / 4; // 16-bit stereo
    }
};

void Mixer(benchmark::State& state, int voices) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    auto device = Engine::SdlMixerDevice::Open(24);
    if (!device) {
        state.SkipWithError(device.Err().Text().c_str());
        return;
    }
    const auto definitions = Engine::SoundDefinitions::Load(SLINGSHOT_CONTENT_DIR);
    if (!definitions) {
        state.SkipWithError(definitions.Err().Text().c_str());
        return;
    }
    for (int v = 0; v < voices; ++v) {
        const auto& effect = definitions->effects[std::size_t(v) % definitions->effects.size()];
        auto sound = (*device)->LoadSound(
            Engine::SoundDefinitions::RenderedFile(SLINGSHOT_CONTENT_DIR, effect.name, 0, effect.variants));
        if (!sound) {
            state.SkipWithError(sound.Err().Text().c_str());
            return;
        }
        (*device)->Play(v, *sound, 0.5f, true);
    }
    MixClock clock;
    Mix_SetPostMix(&MixClock::PostMix, &clock);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the thread under way
    const std::int64_t startFrames = clock.frames, startCpu = clock.cpuNanoseconds;
    std::int64_t target = startFrames;
    for (auto _ : state) {
        target += kFramesPerFrame;
        while (clock.frames < target)
            std::this_thread::yield();
    }
    Mix_SetPostMix(nullptr, nullptr);
    const double frames = double(clock.frames - startFrames) / kFramesPerFrame;
    const double cpuPerFrame = double(clock.cpuNanoseconds - startCpu) / frames;
    SetCounter(state, "share", cpuPerFrame / (1e9 / 60) * double(state.iterations()), "of a frame");
}

BENCHMARK_CAPTURE(Mixer, Baseline, 0)->Name("Audio/Mixer/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Mixer, Voices16, 16)->Name("Audio/Mixer/Voices16")->Unit(benchmark::kMillisecond);

} // namespace
