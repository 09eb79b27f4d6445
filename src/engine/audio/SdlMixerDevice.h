#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <vector>

namespace Engine {

/// The sound card through SDL_mixer: effects on mixing channels, one piece of music.
class SdlMixerDevice final : public AudioDevice {
public:
    /// Opens the default output with `channels` mixing channels; an error says why none opened.
    static Result<std::unique_ptr<SdlMixerDevice>> Open(int channels);
    ~SdlMixerDevice() override;

    std::string_view Name() const override { return "SDL_mixer"; }
    int Channels() const override { return _channels; }
    Result<int> LoadSound(const std::filesystem::path& file) override;
    Result<int> LoadMusic(const std::filesystem::path& file) override;
    void Play(int channel, int sound, float volume, bool loop) override;
    void SetVolume(int channel, float volume) override;
    void Stop(int channel) override;
    void PlayMusic(int music, float fadeSeconds) override;
    void StopMusic(float fadeSeconds) override;
    void SetMusicVolume(float volume) override;
    void Pause(bool paused) override;

private:
    explicit SdlMixerDevice(int channels) : _channels(channels) {}

    int _channels;
    std::vector<void*> _chunks; ///< Mix_Chunk, kept out of the header.
    std::vector<void*> _music;  ///< Mix_Music.
};

} // namespace Engine
