#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/core/Result.h"
#include "game/core/GameContent.h"

#include <filesystem>
#include <string_view>

namespace Engine {
class AnimationLibrary;
class UiSpriteAtlas;
class Runtime;
} // namespace Engine

namespace Client {

/// The start of the game: its configuration and content, read and checked before anything runs.
class GameBoot {
public:
    static constexpr std::string_view startupScene = "Startup";

    /// Reads config.json, every template and scene with the game's readers, and checks that the
    /// start-up scene and every level scene the configuration names exist; the error names the file
    /// and place of the first fault.
    /// Animator sections are checked against `animations` (left as specs without it).
    /// The templates, scenes and sprites that the configuration names are resolved (the sprites
    /// against `sprites` when given).
    static Engine::Status LoadContent(const std::filesystem::path& contentDir, GameAssets& assets,
                                      Engine::ContentLibrary& library,
                                      const Engine::AnimationLibrary* animations,
                                      const Engine::UiSpriteAtlas* sprites = nullptr);

    /// Loads the content for `runtime` and makes its scenes loadable, or names the first fault. The
    /// animation and interface modules must be installed first: their clips and sprites check it.
    Engine::Status Load(Engine::Runtime& runtime);
    /// Asks for the start-up scene; the game goes on from there.
    void Start(Engine::Runtime& runtime);
    const Engine::ContentLibrary& Library() const { return _library; }

private:
    GameAssets _assets;
    Engine::ContentLibrary _library;
};

} // namespace Client
