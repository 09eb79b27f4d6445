#include "app/ContentTool.h"

#include "engine/ads/AdsSettings.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/CommandLine.h"
#include "game/core/config/ConfigLoader.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

int RunContentTool(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty() || args.front() != "check") {
        std::fprintf(stderr, "usage: slingshot content check [--content-dir DIR]\n");
        return 2;
    }
    std::string contentDir = SLINGSHOT_DEFAULT_CONTENT_DIR;
    Engine::CommandLine commandLine;
    commandLine.Text("--content-dir", contentDir, "DIR", "the content folder");
    std::string error;
    if (!commandLine.Parse({args.begin() + 1, args.end()}, error)) {
        std::fprintf(stderr, "slingshot content: %s\n", error.c_str());
        return 2;
    }
    Client::Config config;
    if (!Client::ConfigLoader::Load(contentDir, config, error)) {
        std::fprintf(stderr, "slingshot content: %s\n", error.c_str());
        return 1;
    }
    // Templates and scenes, read with every reader the game registers, fail at their first fault.
    Engine::ContentLibrary library;
    Engine::ContentError contentError;
    if (!library.LoadFolder(contentDir, contentError)) {
        std::fprintf(stderr, "slingshot content: %s\n", contentError.Text().c_str());
        return 1;
    }
    Engine::AdsSettings ads;
    if (!Engine::AdsSettings::Load(std::filesystem::path(contentDir) / "ads.json", "ads.json", ads,
                                   contentError)) {
        std::fprintf(stderr, "slingshot content: %s\n", contentError.Text().c_str());
        return 1;
    }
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
