#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Ecs {
class World;
}

namespace Engine {

class Runtime;

/// The worlds whose entities a snapshot counts. The game registers each world it builds (a level
/// scene's world); a world that has since been destroyed is skipped, never read.
class SnapshotSources {
public:
    /// The sources of `runtime`, created on first use as a feature of the persistent scene.
    static SnapshotSources& Of(Runtime& runtime);

    void RegisterWorld(const Ecs::World& world);
    void UnregisterWorld(const Ecs::World& world);
    /// Calls `visit` for every registered world that still exists.
    template <class F> void ForEachWorld(F&& visit) const;

private:
    std::vector<std::uint32_t> _worldIds;
};

/// Writes what is on screen and in the game as JSON: the game time and frame, the active scene's
/// name, every visible widget (name, path from its canvas, text of a label, fill of a filled
/// image) in drawing order, and the number of entities per component type over the registered
/// worlds. The same run gives the same file byte for byte.
class SnapshotWriter {
public:
    /// The snapshot as JSON text.
    static std::string Build(Runtime& runtime);
    /// Writes the snapshot to `file`; false with a message naming the file.
    static bool Write(Runtime& runtime, const std::filesystem::path& file, std::string& error);
};

} // namespace Engine

#include "ecs/World.h"

template <class F> void Engine::SnapshotSources::ForEachWorld(F&& visit) const {
    for (const std::uint32_t id : _worldIds)
        if (const Ecs::World* world = Ecs::FindWorld(id))
            visit(*world);
}
