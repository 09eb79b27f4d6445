#pragma once

#include "engine/content/ContentLibrary.h"
#include "game/core/GameContent.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {
class AnimationLibrary;
class RenderWorld;
class Runtime;
class UiWorld;
} // namespace Engine

namespace Client {

/// The start of the game: its configuration and content, read and checked before anything runs.
class GameBoot {
public:
    static constexpr std::string_view startupScene = "Startup";

    /// The engine's content, loaded before the game's, that names in the game's content resolve
    /// against; a part left null is not resolved.
    struct EngineContent {
        const Engine::AnimationLibrary* animations = nullptr; ///< Animator sections (left as specs without).
        const Engine::UiWorld* ui = nullptr;         ///< Sprites, and the layouts with the widgets bound.
        const Engine::RenderWorld* render = nullptr; ///< Materials, character variants and effects.
    };

    /// Reads config.json, every template and scene with the game's readers, and checks that the
    /// start-up scene and every level scene the configuration names exist, and that every name
    /// the content holds resolves in `engine`; else names the file and place of the first fault.
    static Engine::Status LoadContent(const std::filesystem::path& contentDir, GameAssets& assets,
                                      Engine::ContentLibrary& library, const EngineContent& engine);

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
