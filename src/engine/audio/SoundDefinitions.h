#pragma once

#include "engine/audio/Synth.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Engine {

/// A sound effect as a designer tunes it: how it plays and the layers it is rendered from.
struct SoundEffectDefinition {
    std::string name;
    int voices = 4;   ///< Copies that may sound at once; a further play restarts the oldest. [Limit: >= 1]
    float volume = 1; ///< Playback level. [Limit: 0..1]
    int variants = 1; ///< Pitched copies rendered (variant k at variantPitch^k). [Limit: >= 1]
    float variantPitch = 1; ///< Pitch factor from one variant to the next. [Limit: > 0]
    float peak = 0.8f;      ///< Largest sample of the rendered sound. [Limit: 0..0.95]
    std::vector<SynthLayer> layers;
};

/// A note of a music part: a pitch factor of its instrument and a length in steps.
struct MusicNote {
    int step = 0;    ///< Where it starts.
    int length = 1;  ///< Steps it holds.
    float pitch = 1; ///< Frequency factor of the instrument's own frequency.
};

/// A looping piece sequenced from synthesiser instruments.
struct MusicTrackDefinition {
    struct Part {
        std::string instrument;
        std::vector<MusicNote> notes;
    };
    std::string name;
    float tempo = 120;    ///< Beats per minute. [Limit: > 0]
    int stepsPerBeat = 4; ///< [Limit: >= 1]
    int steps = 16;       ///< Steps in the loop; each part's pattern repeats to fill them.
    float volume = 1;     ///< Playback level. [Limit: 0..1]
    float peak = 0.7f;    ///< Largest sample of the rendered loop. [Limit: 0..0.95]
    bool playsAsSound =
        false; ///< Loops on a sound channel (a tune heard from a place) instead of as the music.
    std::map<std::string, SynthLayer> instruments;
    std::vector<Part> parts;

    double Seconds() const { return steps * 60.0 / (tempo * stepsPerBeat); }
};

/// Every sound of the game, from content/audio/effects.json and content/audio/music.json.
struct SoundDefinitions {
    static constexpr const char* effectsFile = "audio/effects.json";
    static constexpr const char* musicFile = "audio/music.json";
    static constexpr const char* renderedFolder = "audio/rendered";

    int sampleRate = 44100; ///< Of every rendered file.
    std::vector<SoundEffectDefinition> effects;
    std::vector<MusicTrackDefinition> tracks;

    /// Reads both files under `contentDir`; an error names the file, the JSON path and what was expected.
    static Result<SoundDefinitions> Load(const std::filesystem::path& contentDir);

    /// The rendered file of `name` (of its variant `variant` when it has several) under `contentDir`.
    static std::filesystem::path RenderedFile(const std::filesystem::path& contentDir,
                                              const std::string& name, int variant, int variants);
};

/// Renders variant `variant` of `effect`: its layers mixed, normalised to its peak, ends faded.
std::vector<float> RenderEffect(const SoundEffectDefinition& effect, int variant, int sampleRate);
/// Renders one loop of `track`: note tails that run past the end sound again at its start.
std::vector<float> RenderTrack(const MusicTrackDefinition& track, int sampleRate);

} // namespace Engine
