#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

/// Navigation meshes baked before, by what they were baked from: a scene that loads again with the
/// same walkable geometry and settings opens the same mesh without baking it anew. It keeps the
/// last few bakes only, so geometry that differs on every load cannot make it grow.
class NavBakeCache {
public:
    static constexpr std::size_t capacity = 8;

    NavBakeCache();
    ~NavBakeCache();
    NavBakeCache(const NavBakeCache&) = delete;
    NavBakeCache& operator=(const NavBakeCache&) = delete;

    std::size_t Size() const { return _entries.size(); }

private:
    friend class NavMesh;
    struct Entry;                                 // defined with the Detour side
    std::vector<std::unique_ptr<Entry>> _entries; ///< Oldest first.
};

} // namespace Engine
