#pragma once

#include "engine/scene/Template.h"
#include "game/core/config/Config.h"
#include "game/core/config/SoundMoments.h"

#include <optional>

namespace Engine {
class ContentLibrary;
class ContentRegistry;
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

/// Registers the readers of the game's behaviours (start-up, level references, views).
void RegisterGameContent(Engine::ContentRegistry& registry, GameAssets& assets);

} // namespace Client
