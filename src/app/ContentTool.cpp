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

int RunContentTool(int argc, char** argv) {
    const auto folder = ContentFolderArguments(argc, argv, "content", "check");
    if (!folder)
        return 2;
    const std::string& contentDir = *folder;
    std::string error;
    // The animations first: the "animator" sections of templates are checked against them.
    Engine::AnimationLibrary animations;
    if (auto loaded = animations.Load(std::filesystem::path(contentDir) / "anim"); !loaded) {
        std::fprintf(stderr, "slingshot content: %s\n", loaded.Err().Text().c_str());
        return 1;
    }
    // The render content, the interface's sprites and layouts and the test ads' layout, read by the
    // loaders the game starts with.
    Engine::Runtime runtime;
    Engine::UiWorld& ui = Engine::UiWorld::Install(runtime);
    if (auto loaded =
            Engine::RenderWorld::Install(runtime, Engine::CreateNullRenderer()).LoadContent(contentDir);
        !loaded) {
        std::fprintf(stderr, "slingshot content: %s\n", loaded.Err().Text().c_str());
        return 1;
    }
    if (auto loaded = ui.LoadContent(contentDir); !loaded) {
        std::fprintf(stderr, "slingshot content: %s\n", loaded.Err().Text().c_str());
        return 1;
    }
    if (auto overlay = Engine::AdsOverlay::CheckedLayout(ui); !overlay) {
        std::fprintf(stderr, "slingshot content: %s\n", overlay.Err().Text().c_str());
        return 1;
    }
    // Configuration, templates and scenes, read with every reader the game registers.
    Client::GameAssets assets;
    Engine::ContentLibrary library;
    if (!Client::GameBoot::LoadContent(contentDir, assets, library, &animations, error, &ui.Sprites())) {
        std::fprintf(stderr, "slingshot content: %s\n", error.c_str());
        return 1;
    }
    auto ads = Engine::AdsSettings::Load(std::filesystem::path(contentDir) / "ads.json", "ads.json");
    if (!ads) {
        std::fprintf(stderr, "slingshot content: %s\n", ads.Err().Text().c_str());
        return 1;
    }
    // The sounds with their rendered files, loaded as the game loads them (on a silent device).
    Engine::Audio audio(std::make_unique<Engine::SilentAudioDevice>());
    if (const Engine::Status sounds = audio.LoadContent(contentDir); !sounds) {
        std::fprintf(stderr, "slingshot content: %s\n", sounds.Err().Text().c_str());
        return 1;
    }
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
