#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Ecs {
class World;
}

namespace Engine {

class Runtime;

/// What the game shows of itself in a snapshot, under its `game` member. The engine knows nothing of
/// the game: a running game registers one provider (SnapshotSources::SetGame) that fills it.
class SnapshotGameProvider {
public:
    virtual ~SnapshotGameProvider() = default;
    /// Adds the game's members to `game`, an empty object. The same state must give the same members
    /// (no addresses, no wall-clock time), so that a replayed run gives the same snapshot.
    virtual void FillGame(nlohmann::json& game) = 0;
};

/// The worlds whose entities a snapshot counts and the provider of its `game` member. The game
/// registers each world it builds (a level scene's world); a world that has since been destroyed is
/// skipped, never read.
class SnapshotSources {
public:
    /// The sources in the run's shared objects, added on the first call; a run without them writes
    /// snapshots without entities or `game`.
    static SnapshotSources& Install(Runtime& runtime);

    void RegisterWorld(const Ecs::World& world);
    void UnregisterWorld(const Ecs::World& world);
    /// Calls `visit` for every registered world that still exists.
    template <class F> void ForEachWorld(F&& visit) const;

    /// The provider of the `game` member from now on; nullptr for none.
    void SetGame(SnapshotGameProvider* provider) { _game = provider; }
    /// Forgets `provider` if it is the one registered (a newer one stays).
    void ClearGame(const SnapshotGameProvider* provider);
    SnapshotGameProvider* Game() const { return _game; }

private:
    std::vector<std::uint32_t> _worldIds;
    SnapshotGameProvider* _game = nullptr;
};

/// Writes what is on screen and in the game as JSON: the game time and frame, the active scene's
/// name, every visible widget in drawing order (name, path from its canvas, whether it takes presses,
/// colour and material of its graphic, sprite of an image, text of a label, fill of a filled image),
/// every visible world bar (the object it belongs to and its fill), the number of entities per
/// component type over the registered worlds, the sounds played so far by name and count with the
/// music playing (null without audio), and the game's own `game` member when a provider is
/// registered. The same run gives the same file byte for byte.
class SnapshotWriter {
public:
    /// The snapshot as JSON text.
    static std::string Build(Runtime& runtime);
    /// Writes the snapshot to `file`; an error naming the file on failure.
    static Status Write(Runtime& runtime, const std::filesystem::path& file);
};

} // namespace Engine

#include "ecs/World.h"

template <class F> void Engine::SnapshotSources::ForEachWorld(F&& visit) const {
    for (const std::uint32_t id : _worldIds)
        if (const Ecs::World* world = Ecs::FindWorld(id))
            visit(*world);
}
