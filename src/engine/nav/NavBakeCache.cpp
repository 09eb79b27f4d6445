/*
 * Defines the constructor and destructor where Entry is complete, as destroying the entries
 * requires.
 */
#include "engine/nav/NavBakeCache.h"

#include "engine/nav/DetourWorld.h"

namespace Engine {

NavBakeCache::NavBakeCache() = default;
NavBakeCache::~NavBakeCache() = default;

} // namespace Engine
