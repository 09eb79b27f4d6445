#include "app/ContentTool.h"

#include "app/ContentFolderArguments.h"
#include "engine/Runtime.h"
#include "engine/ads/AdsOverlay.h"
#include "engine/ads/AdsSettings.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiWorld.h"
#include "game/core/GameBoot.h"
#include "game/core/config/ConfigLoader.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// Checks the content in `contentDir` with the loaders the game starts with, in the order it loads
/// them, and prints what it holds; or names the first fault.
Engine::Status CheckContent(const std::string& contentDir) {
    // The animations first: the "animator" sections of templates are checked against them.
    Engine::AnimationLibrary animations;
    if (auto loaded = animations.Load(std::filesystem::path(contentDir) / "anim"); !loaded)
        return loaded;
    // The render content, the interface's sprites and layouts and the test ads' layout: the names in
    // templates and scenes resolve against them.
    Engine::Runtime runtime;
    Engine::UiWorld& ui = Engine::UiWorld::Install(runtime);
    Engine::RenderWorld& render = Engine::RenderWorld::Install(runtime, Engine::CreateNullRenderer());
    if (auto loaded = render.LoadContent(contentDir); !loaded)
        return loaded;
    if (auto loaded = ui.LoadContent(contentDir); !loaded)
        return loaded;
    if (auto overlay = Engine::AdsOverlay::CheckedLayout(ui); !overlay)
        return overlay.Err();
    // Configuration, templates and scenes, read with every reader the game registers.
    Client::GameAssets assets;
    Engine::ContentLibrary library;
    if (auto loaded = Client::GameBoot::LoadContent(contentDir, assets, library, {&animations, &ui, &render});
        !loaded)
        return loaded;
    if (auto ads = Engine::AdsSettings::Load(std::filesystem::path(contentDir) / "ads.json", "ads.json");
        !ads)
        return ads.Err();
    // The sounds with their rendered files, loaded as the game loads them (on a silent device).
    Engine::Audio audio(std::make_unique<Engine::SilentAudioDevice>());
    if (Engine::Status sounds = audio.LoadContent(contentDir); !sounds)
        return sounds;
    const Client::Config& config = assets.config;
    std::printf("content: %zu templates and %zu scenes ok\n", library.TemplateNames().size(),
                library.SceneNames().size());
    std::size_t levels = 0;
    for (const auto& group : config.levelGroupConfig.groups)
        levels += group.levels.size();
    std::printf("content: %s/%s ok: %zu level groups, %zu levels, %zu lock items\n", contentDir.c_str(),
                std::string(Client::ConfigLoader::fileName).c_str(), config.levelGroupConfig.groups.size(),
                levels, config.playerExperience.lockItems.size());
    return {};
}

} // namespace

int RunContentTool(int argc, char** argv) {
    const auto folder = ContentFolderArguments(argc, argv, "content", "check");
    if (!folder)
        return 2;
    // What the loaders log is part of the check's findings: content that loads with a warning
    // (such as an empty wave point entry, which the game skips) is reported as one, not as a log line.
    Engine::LogCapture log;
    Engine::Log::SetConsoleEnabled(false);
    const Engine::Status checked = CheckContent(*folder);
    Engine::Log::SetConsoleEnabled(true);
    std::size_t warnings = 0, errors = 0;
    for (const Engine::LogCapture::Entry& entry : log.Entries()) {
        if (entry.level == Engine::LogLevel::Info)
            continue;
        ++(entry.level == Engine::LogLevel::Warning ? warnings : errors);
        std::fprintf(stderr, "slingshot content: %s: %s\n",
                     entry.level == Engine::LogLevel::Warning ? "WARNING" : "ERROR", entry.text.c_str());
    }
    if (!checked) {
        std::fprintf(stderr, "slingshot content: %s\n", checked.Err().Text().c_str());
        return 1;
    }
    // An error logged while loading is a fault that no loader refused: the check does not pass it.
    if (errors > 0) {
        std::fprintf(stderr, "slingshot content: %zu error%s logged while loading\n", errors,
                     errors == 1 ? "" : "s");
        return 1;
    }
    if (warnings > 0)
        std::printf("content: ok with %zu warning%s, listed on standard error\n", warnings,
                    warnings == 1 ? "" : "s");
    return 0;
}
