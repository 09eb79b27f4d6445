#pragma once

#include "engine/scene/Template.h"
#include "game/core/config/Config.h"
#include "game/core/config/SoundMoments.h"

#include <optional>
#include <string_view>

namespace Engine {
class ContentLibrary;
class ContentRegistry;
class UiWorld;
} // namespace Engine

namespace Client {

/// What the game's behaviours take from the process when content builds them, rather than from
/// their files: the configuration root, the sounds of the game's moments and the outside-services
/// template.
struct GameAssets {
    Config config;
    SoundMoments soundMoments;
    std::optional<Engine::Template> netServicesPrefab;
    Engine::ContentLibrary* library = nullptr; ///< The templates that levels instantiate by name.
};

/// The mark that the reader of an EnemyWavePoint puts on its object when the point is active.
inline constexpr std::string_view kActiveWavePoint = "an active wave point";

/// Registers the readers of the game's behaviours (start-up, level references, views). With `ui`,
/// a scene's CanvasView must name one of its layouts, holding every widget that the game binds.
void RegisterGameContent(Engine::ContentRegistry& registry, GameAssets& assets, const Engine::UiWorld* ui);

} // namespace Client
