#pragma once

// The SDL side of the debug tools, seen only by the window's implementation.
#include "engine/platform/DebugUi.h"

#include <SDL.h>
#include <memory>

namespace Engine {

/// Dear ImGui on `window` and its GL context; nullptr in a build without the debug window.
std::unique_ptr<DebugUiBackend> CreateImGuiBackend(SDL_Window* window, SDL_GLContext context);
/// Hands `event` to Dear ImGui while it runs; true when ImGui takes it from the game: a press, move
/// or wheel over one of its windows, or typing while one of its fields has the keyboard. Releases
/// always reach the game too, so that a press begun in the game ends there.
bool ImGuiTakesEvent(const SDL_Event& event);

} // namespace Engine
