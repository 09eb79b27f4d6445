/*
 * Checks the shipped sound definitions against their rendered WAV files, and the loader against
 * small definitions made here. Shipped and Rendered report a failed read as a test failure and
 * return an empty value, so the tests check for emptiness before they measure. Two tests compare
 * and measure the shipped sounds, one counts the zero crossings of a sine built in code, and the
 * last writes JSON to a temporary folder and inspects the resulting error or the parsed notes.
 */
#include "engine/audio/SoundDefinitions.h"

#include "engine/audio/WavFile.h"
#include "game/core/save/TemporaryFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace Engine {
namespace {

const std::filesystem::path content = SLINGSHOT_CONTENT_DIR;

SoundDefinitions Shipped() {
    auto definitions = SoundDefinitions::Load(content);
    EXPECT_TRUE(definitions.Ok()) << definitions.Err().Text();
    return definitions.Ok() ? std::move(definitions.Value()) : SoundDefinitions{};
}

// A track has a single rendering and is read as variant 0 of 1.
std::vector<std::int16_t> Rendered(const std::string& name, int variant, int variants) {
    auto wav = WavFile::Read(SoundDefinitions::RenderedFile(content, name, variant, variants));
    EXPECT_TRUE(wav.Ok()) << wav.Err().Text();
    return wav.Ok() ? wav->samples : std::vector<std::int16_t>{};
}

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    // The absolute value is taken as an int: -32768 gives 32768, which 16 bits could not hold. No
    // samples give a peak of 0.
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// The shipped files are what the definitions render now: a designer who tuned a number and
// forgot scripts/make-sounds is told here, and the rendering is the same on every run.
TEST(SoundDefinitionsTest, EveryShippedFileIsWhatItsDefinitionRenders) {
    const SoundDefinitions definitions = Shipped();
    // With no effects the loop below would compare nothing and pass.
    ASSERT_FALSE(definitions.effects.empty());
    for (const auto& effect : definitions.effects)
        for (int v = 0; v < effect.variants; ++v) {
            SCOPED_TRACE(effect.name + " variant " + std::to_string(v));
            const auto fresh =
                WavFile::FromFloats(RenderEffect(effect, v, definitions.sampleRate), definitions.sampleRate);
            // Compared sample for sample with no tolerance, so a change in the renderer's
            // arithmetic or rounding also calls for new files.
            EXPECT_EQ(fresh.samples, Rendered(effect.name, v, effect.variants));
        }
    for (const auto& track : definitions.tracks) {
        SCOPED_TRACE(track.name);
        const auto fresh =
            WavFile::FromFloats(RenderTrack(track, definitions.sampleRate), definitions.sampleRate);
        EXPECT_EQ(fresh.samples, Rendered(track.name, 0, 1));
    }
}

// Effects: short, loud enough, never clipped, and silent at both ends (no click when they start
// or stop). Music: never clipped, and its loop point joins without a jump.
TEST(SoundDefinitionsTest, RenderedSoundsHaveSaneLengthsPeaksAndEnds) {
    const SoundDefinitions definitions = Shipped();
    // Integer division rounds down: clip is 31128, 95 % of full scale, and click is 327, about 1
    // %.
    constexpr int clip = 32767 * 95 / 100;
    constexpr int click = 32767 / 100;
    for (const auto& effect : definitions.effects)
        for (int v = 0; v < effect.variants; ++v) {
            SCOPED_TRACE(effect.name + " variant " + std::to_string(v));
            const auto samples = Rendered(effect.name, v, effect.variants);
            ASSERT_FALSE(samples.empty());
            // Counts one sample per moment, as for a single channel: at 44100 Hz the lower limit
            // of 0.03 s is 1323 samples.
            const double seconds = double(samples.size()) / definitions.sampleRate;
            EXPECT_GE(seconds, 0.03);
            EXPECT_LE(seconds, 2.0);
            EXPECT_LE(Peak(samples), clip);
            EXPECT_GE(Peak(samples), 32767 / 4);
            EXPECT_LE(std::abs(samples.front()), click);
            EXPECT_LE(std::abs(samples.back()), click);
        }
    for (const auto& track : definitions.tracks) {
        SCOPED_TRACE(track.name);
        const auto samples = Rendered(track.name, 0, 1);
        ASSERT_GT(samples.size(), 1u);
        EXPECT_NEAR(double(samples.size()) / definitions.sampleRate, track.Seconds(), 0.001);
        EXPECT_LE(Peak(samples), clip);
        int largestStep = 0;
        for (std::size_t i = 1; i < samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
        // On a loop the first sample follows the last. That step may be as large as the largest
        // one inside the track, or up to click in a very quiet track.
        EXPECT_LE(std::abs(samples.front() - samples.back()), std::max(largestStep, click));
    }
}

TEST(SoundDefinitionsTest, PitchedVariantsRiseInPitch) {
    SoundEffectDefinition beep;
    beep.variants = 3;
    beep.variantPitch = 2;
    // A steady level for half a second and no decay leave a plain sine, so its sign changes
    // measure the frequency.
    beep.layers.push_back({.wave = Waveform::Sine, .frequency = 200, .sustain = 0.5f, .decay = 0});
    auto crossings = [](const std::vector<float>& s) {
        int n = 0;
        // Zero counts as positive, so a sample of exactly 0 between two signs adds one crossing
        // and not two. A period has two crossings.
        for (std::size_t i = 1; i < s.size(); ++i)
            n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    const int low = crossings(RenderEffect(beep, 0, 8000));
    EXPECT_NEAR(low, 200, 4); // 200 Hz for half a second: 200 crossings
    // variantPitch multiplies the frequency once per variant: 200, 400 and 800 Hz, hence about
    // 200, 400 and 800 crossings. The last tolerance is wider because an error of one in low
    // becomes four.
    EXPECT_NEAR(crossings(RenderEffect(beep, 1, 8000)), 2 * low, 4);
    EXPECT_NEAR(crossings(RenderEffect(beep, 2, 8000)), 4 * low, 8);
}

// One pair of definition files and the error it must give. effects and music are the JSON texts to
// write; file and where must match the error exactly, while expected needs to occur somewhere in
// its text.
struct DefinitionFault {
    const char* effects;
    const char* music;
    const char* file;
    const char* where;
    const char* expected;
};

TEST(SoundDefinitionsTest, BrokenDefinitionsNameTheFileThePlaceAndTheExpectation) {
    const char* effects = R"({"sampleRate": 44100, "effects": {"beep": {"layers": [{"wave": "sine"}]}}})";
    const char* music = R"({"tracks": {"song": {"tempo": 100, "stepsPerBeat": 2, "steps": 4,
        "instruments": {"lead": {"wave": "square"}}, "parts": [{"instrument": "lead", "notes": "C4 - . E4"}]}}})";
    // Each entry replaces one of the two good texts, so a failure points to a single cause. "C4 .
    // ." covers three steps, which do not divide the track's four. In the last entry the track
    // takes the name of the effect beep, a clash that shows up across the two files.
    const DefinitionFault faults[] = {
        {R"({"sampleRate": 44100, "effects": {"beep": {"layers": [{"wave": "buzz"}]}}})", music,
         "audio/effects.json", "/effects/beep/layers/0/wave", "one of \"square\""},
        {R"({"sampleRate": 44100, "effects": {"beep": {"layers": [{"wave": "sine", "decay": -1}]}}})", music,
         "audio/effects.json", "/effects/beep/layers/0/decay", "a number"},
        {R"({"sampleRate": 44100, "effects": {"beep": {"layers": [{"wave": "sine", "sustian": 1}]}}})", music,
         "audio/effects.json", "/effects/beep/layers/0/sustian", ""},
        {R"({"sampleRate": 44100, "effects": {"beep": {"layers": []}}})", music, "audio/effects.json",
         "/effects/beep/layers", "one or more"},
        {effects, R"({"tracks": {"song": {"tempo": 100, "stepsPerBeat": 2, "steps": 4,
            "instruments": {"lead": {"wave": "square"}}, "parts": [{"instrument": "lead", "notes": "C4 H4 . ."}]}}})",
         "audio/music.json", "/tracks/song/parts/0/notes", "found \"H4\""},
        {effects, R"({"tracks": {"song": {"tempo": 100, "stepsPerBeat": 2, "steps": 4,
            "instruments": {"lead": {"wave": "square"}}, "parts": [{"instrument": "lead", "notes": "C4 . ."}]}}})",
         "audio/music.json", "/tracks/song/parts/0/notes", "divides the track's 4 steps"},
        {effects, R"({"tracks": {"song": {"tempo": 100, "stepsPerBeat": 2, "steps": 4,
            "instruments": {"lead": {"wave": "square"}}, "parts": [{"instrument": "drum", "notes": "x"}]}}})",
         "audio/music.json", "/tracks/song/parts/0/instrument", "one of the track's instruments"},
        {effects, R"({"tracks": {"beep": {"tempo": 100, "stepsPerBeat": 2, "steps": 4,
            "instruments": {"lead": {"wave": "square"}}, "parts": [{"instrument": "lead", "notes": "x"}]}}})",
         "audio/music.json", "/tracks/beep", "no sound effect has"},
    };
    Tavrine::Test::TemporaryFolder folder;
    // An ofstream does not create folders; without this the writes would fail silently and Load
    // would find no files.
    std::filesystem::create_directories(folder.Path() / "audio");
    for (const DefinitionFault& f : faults) {
        SCOPED_TRACE(std::string(f.effects) + "\n" + f.music);
        // The temporary stream is closed at the end of the statement, so Load sees the whole text,
        // and opening it again empties the file of the previous case.
        std::ofstream(folder.Path() / SoundDefinitions::effectsFile) << f.effects;
        std::ofstream(folder.Path() / SoundDefinitions::musicFile) << f.music;
        const auto loaded = SoundDefinitions::Load(folder.Path());
        ASSERT_FALSE(loaded.Ok());
        EXPECT_EQ(loaded.Err().file, f.file);
        EXPECT_EQ(loaded.Err().where, f.where);
        EXPECT_NE(loaded.Err().Text().find(f.expected), std::string::npos) << loaded.Err().Text();
    }
    // The unchanged texts must load, which shows that the errors above come from the altered
    // parts.
    std::ofstream(folder.Path() / SoundDefinitions::effectsFile) << effects;
    std::ofstream(folder.Path() / SoundDefinitions::musicFile) << music;
    const auto good = SoundDefinitions::Load(folder.Path());
    ASSERT_TRUE(good.Ok()) << good.Err().Text();
    ASSERT_EQ(good->tracks.size(), 1u);
    const auto& notes = good->tracks[0].parts[0].notes;
    ASSERT_EQ(notes.size(), 2u); // "C4 -" is one note of two steps
    EXPECT_EQ(notes[0].length, 2);
    // The four marks are steps 0 to 3: C4 starts on 0 and is held over 1, the dot on 2 starts
    // nothing, and E4 falls on 3.
    EXPECT_EQ(notes[1].step, 3);
    // pitch is a factor on the instrument's frequency, here about 0.749.
    EXPECT_NEAR(notes[1].pitch * 440, 329.63, 0.01); // E4 against the instrument's 440 Hz
}

} // namespace
} // namespace Engine
