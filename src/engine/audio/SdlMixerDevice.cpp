/*
 * Plays sounds and music through SDL_mixer. Open brings up SDL's audio subsystem and then the
 * mixer, and the destructor takes both down in reverse. The load methods append to two vectors and
 * return the index, which Play and PlayMusic take back; entries stay until the destructor, so a
 * number remains valid for the device's whole life. Volumes and fade times are converted to
 * SDL_mixer's integer units on the way.
 */
#include "engine/audio/SdlMixerDevice.h"

#include "engine/audio/AlsaMessages.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Engine {
namespace {

// The clamp also matters below zero: Mix_Volume and Mix_VolumeMusic take a negative value as a
// query and would leave the level as it was. With MIX_MAX_VOLUME at 128, 0.5 gives 64.
int MixerVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}
int Milliseconds(float seconds) {
    return int(std::lround(std::max(seconds, 0.f) * 1000.f));
}

} // namespace

Result<std::unique_ptr<SdlMixerDevice>> SdlMixerDevice::Open(int channels) {
    // A machine without a sound card would otherwise see dozens of ALSA's lines on stderr; the last
    // one, what ALSA could not open, joins the reason why no device opened.
    const AlsaMessages alsa;
    const auto reason = [&alsa](std::string found) {
        const std::vector<std::string> lines = alsa.Lines();
        return lines.empty() ? found : found + " (ALSA: " + lines.back() + ")";
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Error{"", "SDL audio", "an audio driver", reason(SDL_GetError())};
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The error is built before the subsystem is shut down, while SDL_mixer's message still
        // describes this failure. The quit then balances the successful init above.
        Error error{"", "SDL_mixer", "an output device", reason(Mix_GetError())};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    // Said by a device that did open: worth seeing.
    for (const std::string& line : alsa.Lines())
        Log::Warning("Audio: ALSA: {}", line);
    Mix_AllocateChannels(channels);
    return std::unique_ptr<SdlMixerDevice>(new SdlMixerDevice(channels));
}

SdlMixerDevice::~SdlMixerDevice() {
    // Playback stops before anything is freed, and chunks and music go before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (void* chunk : _chunks)
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    for (void* music : _music)
        Mix_FreeMusic(static_cast<Mix_Music*>(music));
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Result<int> SdlMixerDevice::LoadSound(const std::filesystem::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk)
        return Error{file.string(), "", "a sound SDL_mixer can play", Mix_GetError()};
    _chunks.push_back(chunk);
    return int(_chunks.size() - 1);
}

Result<int> SdlMixerDevice::LoadMusic(const std::filesystem::path& file) {
    Mix_Music* music = Mix_LoadMUS(file.string().c_str());
    if (!music)
        return Error{file.string(), "", "music SDL_mixer can play", Mix_GetError()};
    _music.push_back(music);
    return int(_music.size() - 1);
}

void SdlMixerDevice::Play(int channel, int sound, float volume, bool loop) {
    // Set before the start, so that the sound does not begin at the channel's previous level.
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(_chunks[std::size_t(sound)]), loop ? -1 : 0);
}

void SdlMixerDevice::SetVolume(int channel, float volume) {
    Mix_Volume(channel, MixerVolume(volume));
}

void SdlMixerDevice::Stop(int channel) {
    Mix_HaltChannel(channel);
}

void SdlMixerDevice::PlayMusic(int music, float fadeSeconds) {
    if (Mix_FadeInMusic(static_cast<Mix_Music*>(_music[std::size_t(music)]), -1, Milliseconds(fadeSeconds)) !=
        0)
        Log::Warning("Audio: the music does not start: {}", Mix_GetError());
}

void SdlMixerDevice::StopMusic(float fadeSeconds) {
    if (fadeSeconds > 0)
        Mix_FadeOutMusic(Milliseconds(fadeSeconds));
    else
        Mix_HaltMusic();
}

void SdlMixerDevice::SetMusicVolume(float volume) {
    Mix_VolumeMusic(MixerVolume(volume));
}

void SdlMixerDevice::Pause(bool paused) {
    if (paused) {
        // Channel -1 means all channels; the music is not one of them and needs its own call.
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

} // namespace Engine
