/*
 * Plays named sounds and music on an audio device, keeping its own record of what each channel is
 * doing. Names lead through an index to a loaded sound or track; a one-shot or loop then gets a
 * channel from PickChannel and is begun by Start. Voices end by comparing times with the clock
 * that Update last set, not by asking the device. Loops and the wanted track are remembered apart
 * from what is sounding, so they can start again after effects, music or focus come back.
 */
#include "engine/audio/Audio.h"

#include "engine/Runtime.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/audio/SoundDefinitions.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr int kChannels = 24;

/// Tells the audio of the focus changes the platform reports to every behaviour.
class AudioFocus : public Behaviour {
public:
    explicit AudioFocus(Audio& audio) : _audio(audio) {}
    void OnApplicationFocus(bool focused) override { _audio.SetFocused(focused); }

private:
    Audio& _audio;
};

std::unique_ptr<AudioDevice> OpenDevice(bool headless) {
    if (headless) {
        Log::Info("Audio: headless, running silent");
        return std::make_unique<SilentAudioDevice>(kChannels);
    }
    auto device = SdlMixerDevice::Open(kChannels);
    if (!device) {
        Log::Warning("Audio: no sound device ({}); running silent", device.Err().Text());
        // The silent device gets the same number of channels, so voice limits and counts work as
        // they do with real output.
        return std::make_unique<SilentAudioDevice>(kChannels);
    }
    return std::move(device.Value());
}

} // namespace

Audio& Audio::Install(Runtime& runtime, bool headless) {
    // A later call returns the audio already there, and its `headless` has no effect.
    if (Audio* audio = runtime.Shared().Find<Audio>())
        return *audio;
    Audio& audio = runtime.Shared().Add<Audio>(OpenDevice(headless));
    SceneObject& watcher = runtime.Scenes().CreateObject("AudioFocus");
    // The watcher has to survive scene changes, or focus reports would stop reaching the audio.
    runtime.Scenes().DontDestroyOnLoad(watcher);
    watcher.AddBehaviour<AudioFocus>(audio);
    // The audio is looked up each frame instead of captured, so the stage does nothing when none
    // is installed.
    runtime.AddStage(FrameStage::Services, [&runtime](float) {
        if (Audio* installed = runtime.Shared().Find<Audio>())
            installed->Update(runtime.GetTime().realtimeSinceStartup);
    });
    return audio;
}

// The device is declared before the voices in the class and so is set first, which lets its
// channel count size them.
Audio::Audio(std::unique_ptr<AudioDevice> device)
    : _device(std::move(device)), _voices(std::size_t(_device->Channels())) {}

Audio::~Audio() = default;

// Loading stops at the first error; the sounds and tracks added before it stay.
Status Audio::LoadContent(const std::filesystem::path& contentDir) {
    auto definitions = SoundDefinitions::Load(contentDir);
    if (!definitions)
        return definitions.Err();
    // The file is read as WAV before the device gets it, so that a failure can name the script
    // that renders the sounds.
    auto load = [&](const std::string& name, int variant, int variants, bool music) -> Result<int> {
        const auto file = SoundDefinitions::RenderedFile(contentDir, name, variant, variants);
        auto wav = WavFile::Read(file);
        if (!wav)
            return Error{wav.Err().file, wav.Err().where,
                         wav.Err().expected + " (run scripts/make-sounds after changing a sound)", ""};
        return music ? _device->LoadMusic(file) : _device->LoadSound(file);
    };
    for (const auto& effect : definitions->effects) {
        Sound sound{effect.name, {}, 0, effect.voices, effect.volume, 0};
        for (int v = 0; v < effect.variants; ++v) {
            auto id = load(effect.name, v, effect.variants, false);
            if (!id)
                return id.Err();
            sound.variants.push_back(*id);
        }
        // The length of copy 0 stands for all the copies and decides when a voice of this sound
        // counts as ended.
        sound.seconds =
            WavFile::Read(SoundDefinitions::RenderedFile(contentDir, effect.name, 0, effect.variants))
                ->Seconds();
        // The index is taken before the push, so it equals the position the sound is about to get.
        _soundIndex[effect.name] = int(_sounds.size());
        _sounds.push_back(std::move(sound));
    }
    for (const auto& track : definitions->tracks) {
        auto id = load(track.name, 0, 1, !track.playsAsSound);
        if (!id)
            return id.Err();
        // Such a track joins the sounds: Play and StartLoop find it, PlayMusic does not. Its voice
        // limit is the full number of channels.
        if (track.playsAsSound) {
            _soundIndex[track.name] = int(_sounds.size());
            _sounds.push_back({track.name, {*id}, track.Seconds(), kChannels, track.volume, 0});
        } else {
            _trackIndex[track.name] = int(_tracks.size());
            _tracks.push_back({track.name, *id, track.volume});
        }
    }
    return {};
}

bool Audio::Has(std::string_view name, bool music) const {
    const Index& index = music ? _trackIndex : _soundIndex;
    return index.find(name) != index.end();
}

int Audio::Find(const Index& index, std::string_view name, bool music) {
    const auto it = index.find(name);
    if (it != index.end())
        return it->second;
    // The insertion succeeds only the first time, so a name asked for every frame is logged once.
    if (_reportedUnknown.emplace(name).second)
        Log::Error("Audio: no {} is called \"{}\"", music ? "music" : "sound", name);
    return -1;
}

// Chooses a channel in a fixed order: the sound's own oldest voice if it is at its limit, else the
// lowest free channel, else the oldest one-shot of any sound. With a limit of 2 and voices begun
// at 1.0 on channel 3 and 1.4 on channel 5, the result is 3 even if channel 0 is free. When loops
// hold every channel it is -1.
int Audio::PickChannel(int sound) const {
    int sounding = 0;
    int oldestOwn = -1, free = -1, oldestAny = -1;
    for (int c = 0; c < int(_voices.size()); ++c) {
        const Voice& v = _voices[std::size_t(c)];
        if (!Sounding(v)) {
            if (free < 0)
                free = c;
            continue;
        }
        // Loops can't be displaced and don't count towards a sound's limit.
        if (v.loop != 0)
            continue;
        if (v.sound == sound) {
            ++sounding;
            if (oldestOwn < 0 || v.start < _voices[std::size_t(oldestOwn)].start)
                oldestOwn = c;
        }
        if (oldestAny < 0 || v.start < _voices[std::size_t(oldestAny)].start)
            oldestAny = c;
    }
    if (sounding >= _sounds[std::size_t(sound)].voices)
        return oldestOwn;
    return free >= 0 ? free : oldestAny;
}

// The factors multiply: master 0.5, effects 0.8, the sound's 0.5 and an own volume of 1 give 0.2.
float Audio::EffectVolume(int sound, float own) const {
    return _volumes.master * _volumes.effects * _sounds[std::size_t(sound)].volume * own;
}

void Audio::Start(int channel, int sound, int variant, LoopId loop, float volume) {
    Sound& s = _sounds[std::size_t(sound)];
    // With 3 copies, variant 7 plays copy 2 and variant -1 plays copy 0.
    const int copy = std::clamp(variant, 0, int(s.variants.size()) - 1);
    _device->Play(channel, s.variants[std::size_t(copy)], EffectVolume(sound, volume), loop != 0);
    // Replacing the record also forgets the voice that had this channel. Its end is reckoned from
    // the last Update's time.
    _voices[std::size_t(channel)] = {sound, _now, _now + s.seconds, loop};
    ++s.played;
}

void Audio::Play(std::string_view sound, int variant) {
    // A one-shot asked for now is dropped, not kept for later.
    if (!_effectsEnabled || !_focused)
        return;
    const int index = Find(_soundIndex, sound, false);
    if (index < 0)
        return;
    const int channel = PickChannel(index);
    if (channel >= 0)
        Start(channel, index, variant, 0, 1.f);
}

Audio::LoopId Audio::StartLoop(std::string_view sound, float volume) {
    const int index = Find(_soundIndex, sound, false);
    if (index < 0)
        return 0;
    // The loop is recorded without a channel first, and StartLoops then tries to find one. The
    // caller gets an identifier even if the loop is silent for now; 0 is kept for an unknown
    // sound.
    _loops.push_back({_nextLoop++, index, std::clamp(volume, 0.f, 1.f), -1});
    StartLoops();
    return _loops.back().id;
}

void Audio::SetLoopVolume(LoopId loop, float volume) {
    for (Loop& l : _loops)
        if (l.id == loop) {
            // The volume is stored even without a channel, so it applies once the loop starts.
            l.volume = std::clamp(volume, 0.f, 1.f);
            if (l.channel >= 0)
                _device->SetVolume(l.channel, EffectVolume(l.sound, l.volume));
        }
}

void Audio::StopLoop(LoopId loop) {
    for (const Loop& l : _loops)
        if (l.id == loop && l.channel >= 0) {
            _device->Stop(l.channel);
            // A voice with a loop identifier counts as sounding for ever, so its record must be
            // cleared to free the channel.
            _voices[std::size_t(l.channel)] = {};
        }
    std::erase_if(_loops, [loop](const Loop& l) { return l.id == loop; });
}

// Gives a channel to each loop that lacks one and leaves the others alone, so it can be called
// repeatedly. A loop that finds none keeps -1 and is tried again at the next call.
void Audio::StartLoops() {
    if (!_effectsEnabled)
        return;
    for (Loop& l : _loops) {
        if (l.channel >= 0)
            continue;
        const int channel = PickChannel(l.sound);
        if (channel < 0)
            continue;
        // A loop may take over a one-shot's channel, which is stopped first.
        if (_voices[std::size_t(channel)].loop == 0 && Sounding(_voices[std::size_t(channel)]))
            _device->Stop(channel);
        l.channel = channel;
        Start(channel, l.sound, 0, l.id, l.volume);
    }
}

void Audio::PlayMusic(std::string_view track, float fadeSeconds) {
    if (Find(_trackIndex, track, true) < 0)
        return;
    // The wish is recorded before the checks below, so a track asked for while music is off or
    // focus is lost starts when that changes.
    _musicWanted = track;
    _musicFade = fadeSeconds;
    if (_musicPlaying == track || !_musicEnabled || !_focused)
        return;
    FadeOutMusic(fadeSeconds);
    // SDL_mixer waits for a fade-out to end before another piece can fade in: start after it.
    _musicStartAt = std::max(_now, _musicSilentAt);
    // With the clock at 10 and a fade of 1 second, the old piece is silent at 11 and Update starts
    // the new one then. With nothing playing or fading, it starts here.
    if (_musicStartAt <= _now)
        StartWantedMusic();
}

void Audio::StopMusic(float fadeSeconds) {
    // Forgetting the wish keeps the track from returning with the focus or the music switch.
    _musicWanted.clear();
    _musicStartAt = -1;
    FadeOutMusic(fadeSeconds);
}

void Audio::FadeOutMusic(float fadeSeconds) {
    // With nothing playing, the end time of an earlier fade-out is left as it is, so a new piece
    // still waits for it.
    if (_musicPlaying.empty())
        return;
    _device->StopMusic(fadeSeconds);
    _musicSilentAt = _now + std::max(fadeSeconds, 0.f);
    _musicPlaying.clear();
}

void Audio::StartWantedMusic() {
    // Cleared first, so Update won't try again each frame if the start is refused below.
    _musicStartAt = -1;
    const auto it = _trackIndex.find(_musicWanted);
    if (it == _trackIndex.end() || !_musicEnabled || !_focused)
        return;
    const Track& track = _tracks[std::size_t(it->second)];
    _device->SetMusicVolume(_volumes.master * _volumes.music * track.volume);
    _device->PlayMusic(track.music, _musicFade);
    _musicPlaying = track.name;
}

void Audio::SetVolumes(const Volumes& volumes) {
    _volumes = {std::clamp(volumes.master, 0.f, 1.f), std::clamp(volumes.effects, 0.f, 1.f),
                std::clamp(volumes.music, 0.f, 1.f)};
    ApplyVolumes();
}

void Audio::ApplyVolumes() {
    // One-shots already sounding keep the volume they began with; only loops and the playing track
    // are adjusted.
    for (const Loop& l : _loops)
        if (l.channel >= 0)
            _device->SetVolume(l.channel, EffectVolume(l.sound, l.volume));
    if (const auto it = _trackIndex.find(_musicPlaying); it != _trackIndex.end())
        _device->SetMusicVolume(_volumes.master * _volumes.music * _tracks[std::size_t(it->second)].volume);
}

void Audio::SetEffectsEnabled(bool enabled) {
    if (enabled == _effectsEnabled)
        return;
    _effectsEnabled = enabled;
    if (enabled) {
        StartLoops();
        return;
    }
    // The channels are stopped before the records are wiped, since Sounding reads those records.
    // The loops stay listed without a channel, ready for StartLoops.
    for (int c = 0; c < int(_voices.size()); ++c)
        if (Sounding(_voices[std::size_t(c)]))
            _device->Stop(c);
    std::fill(_voices.begin(), _voices.end(), Voice{});
    for (Loop& l : _loops)
        l.channel = -1;
}

void Audio::SetMusicEnabled(bool enabled) {
    if (enabled == _musicEnabled)
        return;
    _musicEnabled = enabled;
    if (enabled) {
        if (!_musicWanted.empty())
            PlayMusic(_musicWanted, _musicFade);
        return;
    }
    _device->StopMusic(0); // also ends a fade-out at once
    // Silence begins now, so music switched on again needn't wait for the old fade.
    _musicSilentAt = _now;
    _musicPlaying.clear();
    _musicStartAt = -1;
}

void Audio::SetFocused(bool focused) {
    if (focused == _focused)
        return;
    _focused = focused;
    _device->Pause(!focused);
    // A track that was already playing is left to resume, as PlayMusic returns early for it; one
    // asked for in the meantime starts here.
    if (focused && !_musicWanted.empty())
        PlayMusic(_musicWanted, _musicFade);
}

void Audio::Update(double now) {
    // The clock moves before the test, so music started here is timed from this frame.
    _now = now;
    if (_musicStartAt >= 0 && now >= _musicStartAt)
        StartWantedMusic();
}

std::vector<std::pair<std::string, int>> Audio::PlayedCounts() const {
    std::vector<std::pair<std::string, int>> counts;
    for (const Sound& s : _sounds)
        if (s.played > 0)
            counts.emplace_back(s.name, s.played);
    std::sort(counts.begin(), counts.end());
    return counts;
}

int Audio::Voices(std::string_view sound) const {
    const auto it = _soundIndex.find(sound);
    if (it == _soundIndex.end())
        return 0;
    // Unlike the limit in PickChannel, this count includes loops.
    return int(std::count_if(_voices.begin(), _voices.end(),
                             [&](const Voice& v) { return v.sound == it->second && Sounding(v); }));
}

} // namespace Engine
