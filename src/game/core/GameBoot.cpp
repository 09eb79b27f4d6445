/*
 * Loads the game's configuration, sounds, templates and scenes, and checks the names that tie them
 * together before the first scene is requested. Load collects the engine modules and hands them to
 * LoadContent, which runs its steps in a fixed order, as later ones use what earlier ones stored
 * or registered. The first failure ends the sequence and travels back as an error with its file
 * and place. Only after full success are physics installed and the scenes registered, which Start
 * relies on.
 */
#include "game/core/GameBoot.h"

#include "engine/Runtime.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/anim/AnimatorSection.h"
#include "engine/audio/SoundDefinitions.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSections.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiWorld.h"
#include "game/core/config/ConfigLoader.h"
#include "game/services/NetServicesPrefab.h"

#include <algorithm>
#include <fmt/format.h>

namespace Client {

namespace {

/// Every template, sprite and scene that the configuration names exists.
Engine::Status CheckConfigNames(const Config& config, const std::string& file,
                                const Engine::ContentLibrary& library, const Engine::UiSpriteAtlas* sprites) {
    // Builds the error for a name that wasn't found; where is the path inside the configuration
    // file, such as "/config/level/levels/3" for the fourth level.
    auto missing = [&](std::string where, std::string expected, const std::string& name) {
        return Engine::Error{file, std::move(where), std::move(expected), "\"" + name + "\""};
    };
    const auto& items = config.playerExperience.lockItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string where = fmt::format("/config/playerExperience/lockItems/{}", i);
        // Only items of type Unit have their characterPrefab looked up; for other types the field
        // is ignored.
        if (items[i]->type == PlayerLockItemConfig::Type::Unit &&
            !library.HasTemplate(items[i]->characterPrefab))
            return missing(where, "a lock item whose characterPrefab names a template under templates/",
                           items[i]->characterPrefab);
        // This comes after the template check so that templates are still verified when no sprite
        // atlas is given.
        if (!sprites)
            continue;
        // An empty sprite name is accepted as no sprite. The two cell icons further down have no
        // such exception.
        for (const std::string* sprite :
             {&items[i]->sprite, &items[i]->spriteBackground, &items[i]->slingshotQueueSprite})
            if (!sprite->empty() && !sprites->Find(*sprite))
                return missing(where, "a lock item whose sprites are sprites of ui/sprites.json", *sprite);
    }
    const LevelGroupConfig& groups = config.levelGroupConfig;
    if (sprites) {
        if (!sprites->Find(groups.cellBossIcon))
            return missing("/config/levelGroupConfig/cellBossIcon", "the name of a sprite of ui/sprites.json",
                           groups.cellBossIcon);
        if (!sprites->Find(groups.cellMarkIcon))
            return missing("/config/levelGroupConfig/cellMarkIcon", "the name of a sprite of ui/sprites.json",
                           groups.cellMarkIcon);
    }
    for (std::size_t g = 0; g < groups.groups.size(); ++g) {
        // The atlas test sits in the loop condition, so without an atlas this loop is skipped but
        // the group's levels are still checked.
        for (std::size_t i = 0; sprites && i < groups.groups[g].sprites.size(); ++i)
            if (!sprites->Find(groups.groups[g].sprites[i]))
                return missing(fmt::format("/config/levelGroupConfig/groups/{}/sprites/{}", g, i),
                               "the name of a sprite of ui/sprites.json", groups.groups[g].sprites[i]);
        for (std::size_t i = 0; i < groups.groups[g].levels.size(); ++i)
            if (!library.HasScene(groups.groups[g].levels[i]))
                return missing(fmt::format("/config/levelGroupConfig/groups/{}/levels/{}", g, i),
                               "the name of a scene under scenes/", groups.groups[g].levels[i]);
    }
    // This list is separate from the levels of the groups above, so it needs its own pass.
    for (std::size_t i = 0; i < config.level.levels.size(); ++i)
        if (!library.HasScene(config.level.levels[i]))
            return missing(fmt::format("/config/level/levels/{}", i), "the name of a scene under scenes/",
                           config.level.levels[i]);
    return {};
}

/// Every button that audio/moments.json keeps silent is a widget of an interface layout.
Engine::Status CheckSilentButtons(const SoundMoments& moments, const std::string& file,
                                  const Engine::UiWorld& ui) {
    // One layout with the widget is enough. A name found in none is reported by its index, and an
    // empty list passes.
    for (std::size_t i = 0; i < moments.silentButtons.size(); ++i) {
        const std::string& name = moments.silentButtons[i];
        if (std::none_of(ui.Layouts().begin(), ui.Layouts().end(),
                         [&](const auto& layout) { return layout.second.HasWidget(name); }))
            return Engine::Error{file, fmt::format("/silentButtons/{}", i),
                                 "the name of a widget of an interface layout under ui/", "\"" + name + "\""};
    }
    return {};
}

} // namespace

// Fills assets step by step, so after an error it may be partly filled, for instance with a
// configuration but no sound moments. Callers should use assets only after success.
Engine::Status GameBoot::LoadContent(const std::filesystem::path& contentDir, GameAssets& assets,
                                     Engine::ContentLibrary& library, const EngineContent& engine) {
    auto config = ConfigLoader::Load(contentDir);
    if (!config)
        return config.Err();
    assets.config = std::move(config).Value();
    // Built from assets.config, because the local config has just been moved from.
    assets.netServicesPrefab.emplace(NetServicesPrefab(assets.config));
    auto sounds = Engine::SoundDefinitions::Load(contentDir);
    if (!sounds)
        return sounds.Err();
    // Tells whether a name can serve as music or as a sound. A track with playsAsSound false fits
    // music only, and one with it true fits sounds only, hence the inequality. Tracks are searched
    // first, so an effect that shares a track's name is not considered.
    auto moments = SoundMoments::Load(contentDir, [&](const std::string& name, bool music) {
        for (const auto& track : sounds->tracks)
            if (track.name == name)
                return music != track.playsAsSound;
        for (const auto& effect : sounds->effects)
            if (effect.name == name)
                return !music;
        return false;
    });
    if (!moments)
        return moments.Err();
    assets.soundMoments = std::move(*moments);
    if (engine.ui)
        if (Engine::Status silent = CheckSilentButtons(
                assets.soundMoments, (contentDir / SoundMoments::fileName).string(), *engine.ui);
            !silent)
            return silent;
    // A plain pointer without ownership: the library has to stay in place for as long as assets is
    // used to reach it.
    assets.library = &library;
    // The readers must be registered before LoadFolder, which needs them to read the sections and
    // behaviours in the files.
    Engine::RegisterRenderSections(library.Registry(), engine.render);
    if (engine.animations)
        Engine::RegisterAnimatorSection(library.Registry(), *engine.animations);
    RegisterGameContent(library.Registry(), assets, engine.ui);
    if (Engine::Status loaded = library.LoadFolder(contentDir); !loaded)
        return loaded;
    if (!library.HasScene(startupScene))
        return Engine::Error{(contentDir / "scenes").string(), "",
                             fmt::format("the scene \"{}\" that the game starts on", startupScene), "none"};
    // These checks ask the library for templates and scenes, so they have to follow LoadFolder;
    // run earlier, they would report existing names as missing.
    const std::string configFile = (contentDir / ConfigLoader::fileName).string();
    if (Engine::Status named =
            CheckConfigNames(assets.config, configFile, library, engine.ui ? &engine.ui->Sprites() : nullptr);
        !named)
        return named;
    const std::string& teamMaterial = assets.config.playerTeamMaterial;
    // An empty material name is allowed and skips the lookup.
    if (engine.render && !teamMaterial.empty() && !engine.render->Materials().Find(teamMaterial))
        return Engine::Error{configFile, "/config/playerTeamMaterial",
                             "the name of a material of render/materials.json", "\"" + teamMaterial + "\""};
    return {};
}

Engine::Status GameBoot::Load(Engine::Runtime& runtime) {
    Engine::AnimationWorld* animation = runtime.Shared().Find<Engine::AnimationWorld>();
    const Engine::UiWorld* ui = runtime.Shared().Find<Engine::UiWorld>();
    const Engine::RenderWorld* render = runtime.Shared().Find<Engine::RenderWorld>();
    // LoadContent tolerates absent parts, but a running game needs all three. The message names
    // the first one missing: with both interface and render absent, it says "no interface module".
    if (!animation || !ui || !render)
        return Engine::Error{"", "the game's content",
                             "the animation, interface and render modules installed before it",
                             !animation ? "no animation module"
                             : !ui      ? "no interface module"
                                        : "no render module"};
    if (Engine::Status loaded = LoadContent(runtime.GetPaths().ContentDir(), _assets, _library,
                                            {&animation->Library(), ui, render});
        !loaded)
        return loaded;
    // Uses the physics data held by the library, so it must come after the content has loaded.
    Engine::PhysicsWorld::Install(runtime, _library.Physics());
    _library.RegisterScenes(runtime.Scenes());
    return {};
}

// Call only after Load has succeeded, since that is where the start-up scene is checked and made
// loadable.
void GameBoot::Start(Engine::Runtime& runtime) {
    runtime.Scenes().LoadScene(startupScene);
}

} // namespace Client
