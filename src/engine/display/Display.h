#pragma once

#include "engine/core/Result.h"
#include "engine/platform/Window.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class RenderWorld;
class Runtime;

/// How the game shows itself.
struct DisplayOptions {
    bool headless = false; ///< No window, no GL: the null renderer, frames as fast as possible.
    WindowOptions window;
};

/// Ties the window, the renderer and the render world to a runtime: polls the window into the
/// runtime's input at the Input stage, renders the world at the Render stage and shows the frame at
/// the Present stage, and sends focus changes and quit requests to the runtime. What draws over the
/// world or reads the frame plugs into the stages between.
class Display {
public:
    Display() = default;
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Opens the window (unless headless), installs the render world with render content from
    /// `contentDir` and plugs into `runtime`'s frame, or names what could not start.
    Status Open(Runtime& runtime, const DisplayOptions& options, const std::filesystem::path& contentDir);
    /// Runs the runtime: real time capped at its frame rate with a window, `fixedDelta` frames headless.
    /// A window with `uncapped` draws `fixedDelta` frames as fast as they go (a replay that repeats
    /// the headless run, timed frame by frame).
    std::uint64_t Run(double maxSeconds, float fixedDelta, bool uncapped = false);
    /// Frees the renderer and closes the window (also done on destruction). Call it before the
    /// runtime shuts down: the render world goes with the runtime's scenes.
    void Close();

    Window* GetWindow() const { return _window.get(); }
    RenderWorld* World() const { return _world; }

private:
    /// Whether this frame is drawn: a window and a renderer.
    bool Draws() const;

    Runtime* _runtime = nullptr;
    RenderWorld* _world = nullptr;
    std::unique_ptr<Window> _window;
    DisplayOptions _options;
};

} // namespace Engine
