#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine {

class Runtime;

/// Sound effects and music: every sound by name, on the mixing channels of a device, each sound
/// with its own limit of voices; one piece of music that loops and fades; master, effects and
/// music volumes; switches for effects and music; silence while the game has lost focus. It
/// counts every sound it starts, whatever the device.
class Audio {
public:
    struct Volumes {
        float master = 1;  ///< [Limit: 0..1]
        float effects = 1; ///< [Limit: 0..1]
        float music = 1;   ///< [Limit: 0..1]
    };
    /// A sound that loops until it is stopped, such as a tune heard from a place.
    using LoopId = std::uint32_t;

    /// Installs the audio of `runtime` (once): SDL_mixer, or the silent device when `headless` or
    /// when no output opens, which the log says once. It follows the focus and the real clock.
    static Audio& Install(Runtime& runtime, bool headless);

    explicit Audio(std::unique_ptr<AudioDevice> device);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// Reads the sound definitions under `contentDir` and loads their rendered files; an error
    /// names the file and what is wrong.
    Status LoadContent(const std::filesystem::path& contentDir);
    /// True when a sound (or a track when `music`) of this name was loaded.
    bool Has(std::string_view name, bool music = false) const;

    /// Plays `sound` once (its pitched copy `variant`, clamped to those rendered). A sound at its
    /// voice limit restarts its oldest voice. Nothing plays while effects are off or the focus is lost.
    void Play(std::string_view sound, int variant = 0);
    /// Starts looping `sound` at `volume` (0..1); it sounds whenever effects are on.
    LoopId StartLoop(std::string_view sound, float volume);
    void SetLoopVolume(LoopId loop, float volume);
    void StopLoop(LoopId loop);

    /// Changes the music to `track`, fading the old one out and the new one in over `fadeSeconds`.
    void PlayMusic(std::string_view track, float fadeSeconds = 1.f);
    void StopMusic(float fadeSeconds = 1.f);

    void SetVolumes(const Volumes& volumes);
    const Volumes& GetVolumes() const { return _volumes; }
    void SetEffectsEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);
    bool EffectsEnabled() const { return _effectsEnabled; }
    bool MusicEnabled() const { return _musicEnabled; }
    /// Mutes everything while the game has lost focus, and resumes when it comes back.
    void SetFocused(bool focused);

    /// Advances to `now` (real seconds): voices that ended free their channels, music waiting
    /// for a fade starts.
    void Update(double now);

    std::string_view DeviceName() const { return _device->Name(); }
    /// Sounds started so far with their counts, in name order.
    std::vector<std::pair<std::string, int>> PlayedCounts() const;
    /// The track playing ("" for none; music that is off or waiting for a fade is not playing).
    const std::string& MusicPlaying() const { return _musicPlaying; }
    /// Voices of `sound` sounding now.
    int Voices(std::string_view sound) const;

private:
    struct Sound {
        std::string name;
        std::vector<int> variants; ///< Device numbers of the pitched copies.
        double seconds = 0;
        int voices = 1;
        float volume = 1;
        int played = 0;
    };
    struct Track {
        std::string name;
        int music = 0;
        float volume = 1;
    };
    struct Voice {
        int sound = -1;
        double start = 0;
        double end = 0;
        LoopId loop = 0; ///< 0 for a sound played once.
    };
    struct Loop {
        LoopId id = 0;
        int sound = 0;
        float volume = 1;
        int channel = -1; ///< -1 while effects are off.
    };
    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    using Index = std::unordered_map<std::string, int, Hash, std::equal_to<>>;

    int Find(const Index& index, std::string_view name, bool music);
    bool Sounding(const Voice& voice) const { return voice.loop != 0 || voice.end > _now; }
    int PickChannel(int sound) const;
    void Start(int channel, int sound, int variant, LoopId loop, float volume);
    float EffectVolume(int sound, float own) const;
    void ApplyVolumes();
    void StartLoops();
    void StartWantedMusic();
    void FadeOutMusic(float fadeSeconds);

    std::unique_ptr<AudioDevice> _device;
    std::vector<Sound> _sounds;
    std::vector<Track> _tracks;
    Index _soundIndex;
    Index _trackIndex;
    std::vector<Voice> _voices; ///< One per channel.
    std::vector<Loop> _loops;
    LoopId _nextLoop = 1;
    Volumes _volumes;
    bool _effectsEnabled = true;
    bool _musicEnabled = true;
    bool _focused = true;
    double _now = 0;
    std::string _musicWanted;
    std::string _musicPlaying;
    double _musicStartAt = -1;  ///< When the wanted music starts after a fade; -1 for nothing waiting.
    double _musicSilentAt = -1; ///< When the last fade-out ends.
    float _musicFade = 0;
    std::unordered_set<std::string> _reportedUnknown;
};

} // namespace Engine
