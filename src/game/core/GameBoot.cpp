#include "game/core/GameBoot.h"

#include "engine/Runtime.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/anim/AnimatorSection.h"
#include "engine/audio/SoundDefinitions.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSections.h"
#include "game/core/config/ConfigLoader.h"
#include "game/services/NetServicesPrefab.h"

#include <fmt/format.h>

namespace Client {

bool GameBoot::LoadContent(const std::filesystem::path& contentDir, GameAssets& assets,
                           Engine::ContentLibrary& library, const Engine::AnimationLibrary* animations,
                           std::string& error) {
    auto config = ConfigLoader::Load(contentDir);
    if (!config) {
        error = config.Err().Text();
        return false;
    }
    assets.config = std::move(config).Value();
    assets.netServicesPrefab.emplace(NetServicesPrefab(assets.config));
    auto sounds = Engine::SoundDefinitions::Load(contentDir);
    if (!sounds) {
        error = sounds.Err().Text();
        return false;
    }
    auto moments = SoundMoments::Load(contentDir, [&](const std::string& name, bool music) {
        for (const auto& track : sounds->tracks)
            if (track.name == name)
                return music != track.playsAsSound;
        for (const auto& effect : sounds->effects)
            if (effect.name == name)
                return !music;
        return false;
    });
    if (!moments) {
        error = moments.Err().Text();
        return false;
    }
    assets.soundMoments = std::move(*moments);
    assets.library = &library;
    Engine::RegisterRenderSections(library.Registry());
    if (animations)
        Engine::RegisterAnimatorSection(library.Registry(), *animations);
    RegisterGameContent(library.Registry(), assets);
    if (auto loaded = library.LoadFolder(contentDir); !loaded) {
        error = loaded.Err().Text();
        return false;
    }
    if (!library.HasScene(startupScene)) {
        error = fmt::format("{}: the game starts on the scene \"{}\", which is missing",
                            (contentDir / "scenes").string(), startupScene);
        return false;
    }
    const auto& groups = assets.config.levelGroupConfig.groups;
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t i = 0; i < groups[g].levels.size(); ++i)
            if (!library.HasScene(groups[g].levels[i])) {
                error =
                    fmt::format("{}: /config/levelGroupConfig/groups/{}/levels/{}: expected the name of a "
                                "scene under scenes/, found \"{}\"",
                                (contentDir / ConfigLoader::fileName).string(), g, i, groups[g].levels[i]);
                return false;
            }
    return true;
}

bool GameBoot::Load(Engine::Runtime& runtime, std::string& error) {
    Engine::AnimationWorld* animation = Engine::AnimationWorld::Of(runtime);
    if (!LoadContent(runtime.GetPaths().ContentDir(), _assets, _library,
                     animation ? &animation->Library() : nullptr, error))
        return false;
    Engine::PhysicsWorld::Install(runtime, _library.Physics());
    _library.RegisterScenes(runtime.Scenes());
    return true;
}

void GameBoot::Start(Engine::Runtime& runtime) {
    runtime.Scenes().LoadScene(startupScene);
}

} // namespace Client
