/*
 * Turns the two JSON files into sound definitions and renders those definitions into samples. Load
 * reads the effects before the music, because track names are checked against effect names.
 * Effects and track instruments share ReadLayer, and an optional key that is absent leaves the
 * default from the struct. The readers return plain values and rely on Fail not returning.
 * RenderEffect and RenderTrack then pass the layers to MixLayer and normalise the finished mix,
 * never the single layers, so the gains between layers keep their proportions.
 */
#include "engine/audio/SoundDefinitions.h"

#include "engine/json/JsonReader.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace Engine {
namespace {

Waveform ReadWave(const JsonNode& node) {
    const std::string wave = node.String();
    if (wave == "square")
        return Waveform::Square;
    if (wave == "saw")
        return Waveform::Saw;
    if (wave == "sine")
        return Waveform::Sine;
    if (wave == "triangle")
        return Waveform::Triangle;
    if (wave == "noise")
        return Waveform::Noise;
    node.Fail("one of \"square\", \"saw\", \"sine\", \"triangle\", \"noise\"");
}

// Only a value present in the file is held to the range; the fallback is returned unchecked.
// Callers pass the field's current value as fallback, so defaults are changed in the struct, not
// here.
float Optional(const JsonNode& node, std::string_view key, float fallback, float min, float max) {
    const auto value = node.Find(key);
    return value ? value->Float(min, max) : fallback;
}

SynthLayer ReadLayer(const JsonNode& node) {
    // The list mirrors the keys read below; "wave" is the one read without a default.
    node.ExpectOnly({"wave",
                     "delay",
                     "gain",
                     "frequency",
                     "frequencyLimit",
                     "slide",
                     "slideAcceleration",
                     "vibratoDepth",
                     "vibratoRate",
                     "jumpAt",
                     "jump",
                     "duty",
                     "dutySweep",
                     "attack",
                     "sustain",
                     "punch",
                     "decay",
                     "lowPass",
                     "lowPassSweep",
                     "resonance",
                     "highPass",
                     "seed"});
    constexpr float big = 1e6f;
    SynthLayer l;
    l.wave = ReadWave(node["wave"]);
    l.delay = Optional(node, "delay", l.delay, 0, 60);
    l.gain = Optional(node, "gain", l.gain, 0, 4);
    l.frequency = Optional(node, "frequency", l.frequency, 1, 20000);
    l.frequencyLimit = Optional(node, "frequencyLimit", l.frequencyLimit, 1, 20000);
    l.slide = Optional(node, "slide", l.slide, -100, 100);
    l.slideAcceleration = Optional(node, "slideAcceleration", l.slideAcceleration, -1000, 1000);
    l.vibratoDepth = Optional(node, "vibratoDepth", l.vibratoDepth, 0, 24);
    l.vibratoRate = Optional(node, "vibratoRate", l.vibratoRate, 0, 100);
    l.jumpAt = Optional(node, "jumpAt", l.jumpAt, 0, 60);
    l.jump = Optional(node, "jump", l.jump, 0.01f, 100);
    l.duty = Optional(node, "duty", l.duty, 0.05f, 0.95f);
    l.dutySweep = Optional(node, "dutySweep", l.dutySweep, -10, 10);
    l.attack = Optional(node, "attack", l.attack, 0, 60);
    l.sustain = Optional(node, "sustain", l.sustain, 0, 60);
    l.punch = Optional(node, "punch", l.punch, 0, 1);
    l.decay = Optional(node, "decay", l.decay, 0, 60);
    l.lowPass = Optional(node, "lowPass", l.lowPass, 0, big);
    l.lowPassSweep = Optional(node, "lowPassSweep", l.lowPassSweep, -100, 100);
    l.resonance = Optional(node, "resonance", l.resonance, 0, 0.9f);
    l.highPass = Optional(node, "highPass", l.highPass, 0, big);
    if (const auto seed = node.Find("seed"))
        l.seed = seed->Uint();
    // The default envelope lasts 0 + 0.1 + 0.2 = 0.3 seconds, so this fails only when a file sets
    // both sustain and decay to 0 and gives no attack.
    if (l.Length() <= 0)
        node.Fail("a layer that lasts: attack, sustain and decay add up to more than 0");
    return l;
}

std::vector<SynthLayer> ReadLayers(const JsonNode& node) {
    if (!node.IsArray() || node.Size() == 0)
        node.Fail("a list of one or more synthesiser layers");
    std::vector<SynthLayer> layers;
    for (std::size_t i = 0; i < node.Size(); ++i)
        layers.push_back(ReadLayer(node.At(i)));
    return layers;
}

SoundEffectDefinition ReadEffect(const std::string& name, const JsonNode& node) {
    node.ExpectOnly({"voices", "volume", "variants", "variantPitch", "peak", "layers"});
    SoundEffectDefinition e;
    e.name = name;
    if (const auto voices = node.Find("voices"))
        e.voices = voices->Int(1, 16);
    e.volume = Optional(node, "volume", e.volume, 0, 1);
    if (const auto variants = node.Find("variants"))
        e.variants = variants->Int(1, 32);
    e.variantPitch = Optional(node, "variantPitch", e.variantPitch, 0.25f, 4);
    e.peak = Optional(node, "peak", e.peak, 0.01f, 0.95f);
    e.layers = ReadLayers(node["layers"]);
    return e;
}

/// The frequency of a note name such as "C4", "F#3" or "Bb2" (A4 is 440 Hz); 0 when it is none.
float NoteFrequency(const std::string& token) {
    // Counted from C, where the octave number changes, so A and B are the highest notes of their
    // octave although their letters come first.
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G')
        return 0;
    int semitone = semitones[token[0] - 'A'];
    std::size_t at = 1;
    // Steps past the accidental, so that `at` points to the octave digit. The result may leave
    // 0..11: "Cb4" gives -1 and ends up as B3.
    if (token[at] == '#' || token[at] == 'b')
        semitone += token[at++] == '#' ? 1 : -1;
    // The length test comes first, so "F#" is turned down without reading past its end. Exactly
    // one octave digit is accepted, which rules out "C10".
    if (at + 1 != token.size() || !std::isdigit(static_cast<unsigned char>(token[at])))
        return 0;
    // For "Bb2" this is (2 + 1) * 12 + 10 = 46, which is 23 semitones below A4 (69) and gives
    // about 116.5 Hz.
    const int midi = (token[at] - '0' + 1) * 12 + semitone;
    return 440.f * std::exp2(float(midi - 69) / 12.f);
}

std::vector<MusicNote> ReadNotes(const JsonNode& node, float instrumentFrequency, int steps) {
    std::vector<std::string> tokens;
    std::istringstream in(node.String());
    for (std::string token; in >> token;)
        tokens.push_back(token);
    // The empty test guards the modulo against zero. With 16 steps, a pattern of 8 tokens plays
    // twice, while one of 6 is turned down.
    if (tokens.empty() || steps % int(tokens.size()) != 0)
        node.Fail("a pattern whose number of steps divides the track's " + std::to_string(steps) + " steps");
    std::vector<MusicNote> notes;
    for (int step = 0; step < steps; ++step) {
        const std::string& token = tokens[std::size_t(step) % tokens.size()];
        if (token == ".")
            continue;
        if (token == "-") {
            // A hold lengthens the last note only if that note reaches right up to this step. In
            // "C4 - . -" the note gets length 2 and the final hold, coming after a rest, does
            // nothing. A hold at the start of the pattern is silent the first time round, but on a
            // repeat it extends a note that ran to the pattern's end.
            if (!notes.empty() && notes.back().step + notes.back().length == step)
                ++notes.back().length;
            continue;
        }
        const float frequency = token == "x" ? instrumentFrequency : NoteFrequency(token);
        if (frequency <= 0)
            node.Fail("notes such as \"C4\", \"F#3\" or \"Bb2\", \"x\" (the instrument's own pitch), \"-\" "
                      "(hold) or \".\" (rest)",
                      "\"" + token + "\"");
        // Stored as a ratio: A4 on an instrument at 220 Hz gives 2, and "x" gives 1. ReadLayer
        // keeps the instrument's frequency at 1 or more, so the division is well defined.
        notes.push_back({step, 1, frequency / instrumentFrequency});
    }
    return notes;
}

MusicTrackDefinition ReadTrack(const std::string& name, const JsonNode& node) {
    node.ExpectOnly(
        {"tempo", "stepsPerBeat", "steps", "volume", "peak", "playsAsSound", "instruments", "parts"});
    MusicTrackDefinition t;
    t.name = name;
    t.tempo = node["tempo"].Float(20, 400);
    t.stepsPerBeat = node["stepsPerBeat"].Int(1, 16);
    t.steps = node["steps"].Int(1, 4096);
    t.volume = Optional(node, "volume", t.volume, 0, 1);
    t.peak = Optional(node, "peak", t.peak, 0.01f, 0.95f);
    t.playsAsSound = node.Bool("playsAsSound", false);
    // Instruments are read before the parts, whatever their order in the file, since each part
    // needs its instrument's frequency to work out its pitches.
    node["instruments"].ForEachMember(
        [&](const std::string& key, const JsonNode& value) { t.instruments[key] = ReadLayer(value); });
    const JsonNode parts = node["parts"];
    if (!parts.IsArray() || parts.Size() == 0)
        parts.Fail("a list of one or more parts");
    for (std::size_t i = 0; i < parts.Size(); ++i) {
        const JsonNode part = parts.At(i);
        part.ExpectOnly({"instrument", "notes"});
        MusicTrackDefinition::Part p;
        p.instrument = part["instrument"].Name();
        const auto instrument = t.instruments.find(p.instrument);
        if (instrument == t.instruments.end())
            part["instrument"].Fail("the name of one of the track's instruments");
        p.notes = ReadNotes(part["notes"], instrument->second.frequency, t.steps);
        t.parts.push_back(std::move(p));
    }
    return t;
}

} // namespace

Result<SoundDefinitions> SoundDefinitions::Load(const std::filesystem::path& contentDir) {
    return ReadJson([&] {
        SoundDefinitions definitions;
        const auto effects = JsonDocument::Load(contentDir / effectsFile, effectsFile);
        const JsonNode effectsRoot(*effects);
        effectsRoot.ExpectOnly({"sampleRate", "effects"});
        definitions.sampleRate = effectsRoot["sampleRate"].Int(8000, 96000);
        effectsRoot["effects"].ForEachMember([&](const std::string& name, const JsonNode& value) {
            definitions.effects.push_back(ReadEffect(name, value));
        });
        const auto music = JsonDocument::Load(contentDir / musicFile, musicFile);
        const JsonNode musicRoot(*music);
        musicRoot.ExpectOnly({"tracks"});
        musicRoot["tracks"].ForEachMember([&](const std::string& name, const JsonNode& value) {
            // RenderedFile builds its path from the name and variant alone, so an effect and a
            // track of the same name could end up at the same file.
            for (const auto& effect : definitions.effects)
                if (effect.name == name)
                    value.Fail("a name that no sound effect has", "\"" + name + "\"");
            definitions.tracks.push_back(ReadTrack(name, value));
        });
        return definitions;
    });
}

std::filesystem::path SoundDefinitions::RenderedFile(const std::filesystem::path& contentDir,
                                                     const std::string& name, int variant, int variants) {
    // Variant 1 of 3 of "hit" becomes "hit.1.wav", and a sole variant is "hit.wav". Raising the
    // count from 1 therefore renames variant 0 as well.
    const std::string stem = variants > 1 ? name + "." + std::to_string(variant) : name;
    return contentDir / renderedFolder / (stem + ".wav");
}

std::vector<float> RenderEffect(const SoundEffectDefinition& effect, int variant, int sampleRate) {
    std::vector<float> samples;
    // Variant 0 has pitch 1; with a factor of 1.1, variant 2 is at 1.21.
    const float pitch = std::pow(effect.variantPitch, float(variant));
    for (const SynthLayer& layer : effect.layers)
        MixLayer(layer, pitch, sampleRate, 0, false, samples);
    // Fading comes after normalising, so the ends are exactly zero; if the loudest sample lies
    // within a ramp, the result stays below the peak.
    Normalise(samples, effect.peak);
    FadeEnds(samples, sampleRate, 0.004f);
    return samples;
}

std::vector<float> RenderTrack(const MusicTrackDefinition& track, int sampleRate) {
    const double stepSeconds = 60.0 / (track.tempo * track.stepsPerBeat);
    // The buffer has its full length before mixing because MixLayer wraps at its size. At tempo
    // 120 with 4 steps per beat a step lasts 0.125 s, so 16 steps fill 2 s, or 88200 samples at
    // 44100 Hz.
    std::vector<float> samples(std::size_t(std::lround(track.Seconds() * sampleRate)), 0.f);
    for (const auto& part : track.parts) {
        const SynthLayer& instrument = track.instruments.at(part.instrument);
        for (const MusicNote& note : part.notes) {
            SynthLayer held = instrument;
            // Attack and sustain together fill the note, and the decay rings on after it. A note
            // of 0.25 s with an attack of 0.05 s is sustained for 0.2 s; a very short note still
            // gets the instrument's own sustain.
            held.sustain = std::max(instrument.sustain, float(note.length * stepSeconds) - instrument.attack);
            // Computed from the step number instead of adding up rounded step lengths, so rounding
            // errors do not build up along the loop.
            const auto start = std::size_t(std::lround(note.step * stepSeconds * sampleRate));
            MixLayer(held, note.pitch, sampleRate, start, true, samples);
        }
    }
    // The ends are not faded here: ramps would cause a dip each time the loop repeats.
    Normalise(samples, track.peak);
    return samples;
}

} // namespace Engine
