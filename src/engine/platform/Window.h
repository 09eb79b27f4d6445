#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class DebugUiBackend;
class Input;

/// How to open the game's window.
struct WindowOptions {
    int width = 1280;        ///< Pixels. [Limit: 1..16384]
    int height = 720;        ///< Pixels. [Limit: 1..16384]
    bool fullscreen = false; ///< Desktop-sized borderless fullscreen.
    bool hidden = false;     ///< Never shown (benchmarks and tests rendering offscreen).
    std::string title = "Slingshot";
};

/// What the platform tells the game besides input.
struct WindowCallbacks {
    std::function<void(bool focused)> onFocus; ///< Focus gained or lost, a phone going to the background.
    std::function<void()> onQuit;              ///< The window was closed or the system ends the app.
};

/// The game's window with its GL context (3.3 core, or ES 3 on phones), made current on open.
/// One implementation per platform (WindowSdl.cpp); nothing of SDL shows here.
class Window {
public:
    /// Opens the window, or says why no window or context can be made.
    static Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
    /// Whether `name` is a key name exactly as the window reports keys ("F3", "9", "Keypad 9").
    static bool IsKeyName(std::string_view name);

    virtual ~Window() = default;
    /// Takes every pending platform event: input goes to `input`, the rest to `callbacks`.
    virtual void PollEvents(Input& input, const WindowCallbacks& callbacks) = 0;
    /// Shows the frame just drawn.
    virtual void Present() = 0;
    /// Size of the drawing surface in pixels.
    virtual glm::ivec2 DrawableSize() const = 0;
    /// Dear ImGui on this window's context, fed with the window's events until it is freed (before
    /// the window); nullptr in a build without the debug window.
    virtual std::unique_ptr<DebugUiBackend> OpenDebugUi() = 0;
    /// Seconds on a monotonic clock.
    virtual double Seconds() const = 0;
    /// Sleeps for about `seconds` (the frame cap).
    virtual void Sleep(double seconds) const = 0;
};

} // namespace Engine
