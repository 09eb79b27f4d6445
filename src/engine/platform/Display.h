#pragma once

#include "engine/platform/Window.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class RenderWorld;
class Runtime;

/// How the game shows itself.
struct DisplayOptions {
    bool headless = false; ///< No window, no GL: the null renderer, frames as fast as possible.
    WindowOptions window;
};

/// Ties the window, the renderer and the render world to a runtime: polls the window into the
/// runtime's input at the Input stage, renders and presents at the Render stage, and sends focus
/// changes and quit requests to the runtime.
class Display {
public:
    Display() = default;
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Opens the window (unless headless), installs the render world with render content from
    /// `contentDir` and plugs into `runtime`'s frame; false with a message on failure.
    bool Open(Runtime& runtime, const DisplayOptions& options, const std::filesystem::path& contentDir,
              std::string& error);
    /// Runs the runtime: real time capped at its frame rate with a window, `fixedDelta` frames headless.
    std::uint64_t Run(double maxSeconds, float fixedDelta);
    /// Frees the renderer and closes the window (also done on destruction). Call it before the
    /// runtime shuts down: the render world goes with the runtime's scenes.
    void Close();

    /// Adds a drawing over every frame shown (the interface), after the render world's frame and
    /// before the present; overlays draw in the order they were added (a screenshot taken by the last
    /// one shows the whole frame).
    void AddOverlay(std::function<void()> draw) { _overlays.push_back(std::move(draw)); }

    Window* GetWindow() const { return _window.get(); }
    RenderWorld* World() const { return _world; }

private:
    void RenderStage();

    Runtime* _runtime = nullptr;
    RenderWorld* _world = nullptr;
    std::unique_ptr<Window> _window;
    DisplayOptions _options;
    std::vector<std::function<void()>> _overlays;
};

} // namespace Engine
