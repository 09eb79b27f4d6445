#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string_view>

namespace Engine {

/// Where the mixer's sounds go: the sound card through SDL_mixer, or nowhere (headless, or when
/// no device opens). Channels, sounds and music are numbered by the device.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// "SDL_mixer" or "silent", for the log.
    virtual std::string_view Name() const = 0;
    /// Mixing channels for sound effects.
    virtual int Channels() const = 0;

    /// Loads a sound effect; its number, or an error naming the file.
    virtual Result<int> LoadSound(const std::filesystem::path& file) = 0;
    /// Loads a piece of music; its number, or an error naming the file.
    virtual Result<int> LoadMusic(const std::filesystem::path& file) = 0;

    /// Starts `sound` on `channel` at `volume` (0..1), replacing what played there; `loop` repeats it.
    virtual void Play(int channel, int sound, float volume, bool loop) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual void Stop(int channel) = 0;

    /// Starts `music`, looping, fading in over `fadeSeconds`.
    virtual void PlayMusic(int music, float fadeSeconds) = 0;
    /// Fades the music out over `fadeSeconds` (0: stops at once).
    virtual void StopMusic(float fadeSeconds) = 0;
    virtual void SetMusicVolume(float volume) = 0;

    /// Pauses or resumes every channel and the music.
    virtual void Pause(bool paused) = 0;
};

/// The device of a run without sound: it accepts everything and plays nothing.
class SilentAudioDevice final : public AudioDevice {
public:
    explicit SilentAudioDevice(int channels = 24) : _channels(channels) {}
    std::string_view Name() const override { return "silent"; }
    int Channels() const override { return _channels; }
    Result<int> LoadSound(const std::filesystem::path&) override { return _sounds++; }
    Result<int> LoadMusic(const std::filesystem::path&) override { return _music++; }
    void Play(int, int, float, bool) override {}
    void SetVolume(int, float) override {}
    void Stop(int) override {}
    void PlayMusic(int, float) override {}
    void StopMusic(float) override {}
    void SetMusicVolume(float) override {}
    void Pause(bool) override {}

private:
    int _channels;
    int _sounds = 0;
    int _music = 0;
};

} // namespace Engine
