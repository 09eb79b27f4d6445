/*
 * Takes the place of a real mixer so that Audio can be tested without sound hardware: each command
 * just stores its arguments in public fields for the tests to read. Sounds and music are numbered
 * from 0 by two separate counters in load order, and the files are not opened. A channel stays
 * marked as playing until Stop, since no sound ends by itself here.
 */
#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <vector>

namespace Engine::Testing {

/// A silent device that remembers what each channel and the music were last told.
class RecordingAudioDevice final : public AudioDevice {
public:
    struct Channel {
        int sound = -1;
        float volume = 0;
        bool loop = false;
        bool playing = false;
    };
    std::map<int, Channel> channels;
    std::vector<int> played; ///< Device numbers of the sounds started, in order.
    int lastChannel = -1;
    // -1 means no music. Fade times are ignored, so this changes at once.
    int music = -1;
    float musicVolume = 0;
    bool paused = false;

    std::string_view Name() const override { return "recording"; }
    int Channels() const override { return 8; }
    Result<int> LoadSound(const std::filesystem::path&) override { return _sounds++; }
    Result<int> LoadMusic(const std::filesystem::path&) override { return _music++; }
    void Play(int channel, int sound, float volume, bool loop) override {
        channels[channel] = {sound, volume, loop, true};
        lastChannel = channel;
        played.push_back(sound);
    }
    void SetVolume(int channel, float volume) override { channels[channel].volume = volume; }
    void Stop(int channel) override { channels[channel].playing = false; }
    void PlayMusic(int m, float) override { music = m; }
    void StopMusic(float) override { music = -1; }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void Pause(bool p) override { paused = p; }

private:
    int _sounds = 0;
    int _music = 0;
};

} // namespace Engine::Testing
