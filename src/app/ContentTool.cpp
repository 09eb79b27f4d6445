#include "app/ContentTool.h"

#include "app/ContentFolderArguments.h"
#include "engine/Runtime.h"
#include "engine/ads/AdsOverlay.h"
#include "engine/ads/AdsSettings.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/content/ContentLibrary.h"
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

/// The check's one way to end on a fault: the fault on standard error, exit status 1.
int Refused(const Engine::Error& error) {
    std::fprintf(stderr, "slingshot content: %s\n", error.Text().c_str());
    return 1;
}

} // namespace

int RunContentTool(int argc, char** argv) {
    const auto folder = ContentFolderArguments(argc, argv, "content", "check");
    if (!folder)
        return 2;
    const std::string& contentDir = *folder;
    // The animations first: the "animator" sections of templates are checked against them.
    Engine::AnimationLibrary animations;
    if (auto loaded = animations.Load(std::filesystem::path(contentDir) / "anim"); !loaded)
        return Refused(loaded.Err());
    // The render content, the interface's sprites and layouts and the test ads' layout, read by the
    // loaders the game starts with.
    Engine::Runtime runtime;
    Engine::UiWorld& ui = Engine::UiWorld::Install(runtime);
    if (auto loaded =
            Engine::RenderWorld::Install(runtime, Engine::CreateNullRenderer()).LoadContent(contentDir);
        !loaded)
        return Refused(loaded.Err());
    if (auto loaded = ui.LoadContent(contentDir); !loaded)
        return Refused(loaded.Err());
    if (auto overlay = Engine::AdsOverlay::CheckedLayout(ui); !overlay)
        return Refused(overlay.Err());
    // Configuration, templates and scenes, read with every reader the game registers.
    Client::GameAssets assets;
    Engine::ContentLibrary library;
    if (auto loaded = Client::GameBoot::LoadContent(contentDir, assets, library, &animations, &ui.Sprites());
        !loaded)
        return Refused(loaded.Err());
    auto ads = Engine::AdsSettings::Load(std::filesystem::path(contentDir) / "ads.json", "ads.json");
    if (!ads)
        return Refused(ads.Err());
    // The sounds with their rendered files, loaded as the game loads them (on a silent device).
    Engine::Audio audio(std::make_unique<Engine::SilentAudioDevice>());
    if (const Engine::Status sounds = audio.LoadContent(contentDir); !sounds)
        return Refused(sounds.Err());
    const Client::Config& config = assets.config;
    std::printf("content: %zu templates and %zu scenes ok\n", library.TemplateNames().size(),
                library.SceneNames().size());
    std::size_t levels = 0;
    for (const auto& group : config.levelGroupConfig.groups)
        levels += group.levels.size();
    std::printf("content: %s/%s ok: %zu level groups, %zu levels, %zu lock items\n", contentDir.c_str(),
                std::string(Client::ConfigLoader::fileName).c_str(), config.levelGroupConfig.groups.size(),
                levels, config.playerExperience.lockItems.size());
    return 0;
}
