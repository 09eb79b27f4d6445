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

bool WriteFile(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate) {
    const auto bytes = Engine::WavFile::FromFloats(samples, sampleRate).Encode();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "slingshot sounds: %s: cannot be written\n", file.string().c_str());
        return false;
    }
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    std::printf("%-28s %6.3f s  peak %5.1f dBFS\n", file.filename().string().c_str(),
                double(samples.size()) / sampleRate, 20 * std::log10(std::max(peak, 1e-6f)));
    return true;
}

} // namespace

int RunSoundTool(int argc, char** argv) {
    const auto arguments = ContentFolderArguments(argc, argv, "sounds", "make");
    if (!arguments)
        return 2;
    const std::string& contentDir = *arguments;
    const auto definitions = Engine::SoundDefinitions::Load(contentDir);
    if (!definitions) {
        std::fprintf(stderr, "slingshot sounds: %s\n", definitions.Err().Text().c_str());
        return 1;
    }
    const std::filesystem::path folder =
        std::filesystem::path(contentDir) / Engine::SoundDefinitions::renderedFolder;
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    std::set<std::filesystem::path> written;
    const int rate = definitions->sampleRate;
    for (const auto& effect : definitions->effects)
        for (int v = 0; v < effect.variants; ++v) {
            const auto file =
                Engine::SoundDefinitions::RenderedFile(contentDir, effect.name, v, effect.variants);
            if (!WriteFile(file, Engine::RenderEffect(effect, v, rate), rate))
                return 1;
            written.insert(file);
        }
    for (const auto& track : definitions->tracks) {
        const auto file = Engine::SoundDefinitions::RenderedFile(contentDir, track.name, 0, 1);
        if (!WriteFile(file, Engine::RenderTrack(track, rate), rate))
            return 1;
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
