/*
 * Renders the defined sounds into WAV files and then clears out the ones no longer defined. Each
 * effect gives one file per variant and each track one file, all at the sample rate of the
 * definitions. The paths written are gathered in a set, and the clean-up deletes what is not in
 * it. A failed write returns at once, before anything is deleted.
 */
#include "app/SoundTool.h"

#include "app/ContentFolderArguments.h"
#include "engine/audio/SoundDefinitions.h"
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// Writes one rendered sound and prints its length and peak.
Engine::Status WriteFile(const std::filesystem::path& file, const std::vector<float>& samples,
                         int sampleRate) {
    const auto bytes = Engine::WavFile::FromFloats(samples, sampleRate).Encode();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closed before the test, because the last buffered bytes may reach the disk only here and
    // fail. A file that could not be opened is caught by the same test.
    out.close();
    if (!out)
        return Engine::Error{file.string(), "", "a sound file that can be written", "a write error"};
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    // A peak of 1.0 is 0 dBFS and 0.5 is about -6.0. The floor of 1e-6 makes silence print as -120
    // instead of minus infinity.
    std::printf("%-28s %6.3f s  peak %5.1f dBFS\n", file.filename().string().c_str(),
                double(samples.size()) / sampleRate, 20 * std::log10(std::max(peak, 1e-6f)));
    return {};
}

/// The tool's one way to end on a fault: the fault on standard error, exit status 1.
int Refused(const Engine::Error& error) {
    std::fprintf(stderr, "slingshot sounds: %s\n", error.Text().c_str());
    return 1;
}

} // namespace

int RunSoundTool(int argc, char** argv) {
    const auto arguments = ContentFolderArguments(argc, argv, "sounds", "make");
    if (!arguments)
        return 2;
    const std::string& contentDir = *arguments;
    const auto definitions = Engine::SoundDefinitions::Load(contentDir);
    if (!definitions)
        return Refused(definitions.Err());
    const std::filesystem::path folder =
        std::filesystem::path(contentDir) / Engine::SoundDefinitions::renderedFolder;
    std::error_code code;
    // A folder that already exists is no error, so repeated runs go on.
    std::filesystem::create_directories(folder, code);
    std::set<std::filesystem::path> written;
    const int rate = definitions->sampleRate;
    for (const auto& effect : definitions->effects)
        for (int v = 0; v < effect.variants; ++v) {
            const auto file =
                Engine::SoundDefinitions::RenderedFile(contentDir, effect.name, v, effect.variants);
            // This status hides the set of the same name, but only inside the if; the insert below
            // means the set again.
            if (Engine::Status written = WriteFile(file, Engine::RenderEffect(effect, v, rate), rate);
                !written)
                return Refused(written.Err());
            // The clean-up compares these paths with those of the directory walk, which begin with
            // folder. Both must keep the same form, or fresh files would be deleted as stale.
            written.insert(file);
        }
    for (const auto& track : definitions->tracks) {
        const auto file = Engine::SoundDefinitions::RenderedFile(contentDir, track.name, 0, 1);
        if (Engine::Status written = WriteFile(file, Engine::RenderTrack(track, rate), rate); !written)
            return Refused(written.Err());
        written.insert(file);
    }
    // A sound that was renamed or removed leaves no file behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
        if (entry.path().extension() == ".wav" && !written.contains(entry.path())) {
            std::filesystem::remove(entry.path(), code);
            std::printf("removed %s\n", entry.path().filename().string().c_str());
        }
    return 0;
}
