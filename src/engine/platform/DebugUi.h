#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

class DebugUiBackend;
class Runtime;
class Window;

/// The widgets a debug panel is built of, each frame anew (immediate mode).
class DebugWidgets {
public:
    virtual ~DebugWidgets() = default;
    virtual void Text(std::string_view text) = 0;
    /// True in the frame the button was pressed.
    virtual bool Button(std::string_view label) = 0;
    /// A number field; true when the value was changed.
    virtual bool InputInt(std::string_view label, int& value) = 0;
    /// One of `items`; true when `index` was changed.
    virtual bool Choice(std::string_view label, int& index, std::span<const char* const> items) = 0;
    /// The next widget stands on the same line as the last one.
    virtual void SameLine() = 0;
    /// A header that folds what follows it; true while unfolded.
    virtual bool Section(std::string_view title) = 0;
};

/// A window of the debug tools.
class DebugPanel {
public:
    virtual ~DebugPanel() = default;
    virtual std::string_view Title() const = 0;
    /// Builds the window's widgets for this frame.
    virtual void Draw(DebugWidgets& widgets) = 0;
    /// The window's close box was pressed.
    virtual void OnCloseRequested() = 0;
};

/// The debug tools' windows (Dear ImGui) over the game, in builds made with them (SLINGSHOT_DEBUG_UI,
/// on by default in debug builds) and only when the run asks for them. The game adds its panels;
/// with a window they are drawn over the interface every frame, headless never (their actions are
/// the game's own and stay testable). While a debug window is under the pointer or takes typing, the
/// game does not get those presses and keys.
class DebugUi {
public:
    DebugUi();
    ~DebugUi();
    DebugUi(const DebugUi&) = delete;
    DebugUi& operator=(const DebugUi&) = delete;

    /// Whether this build has the debug window.
    static bool Built();
    /// Plugs into `runtime`, drawing at its Interface stage after what plugged in before; `window`
    /// nullptr (headless) keeps the panels without drawing them. Refused in a build without them.
    Status Open(Runtime& runtime, Window* window);
    /// Frees Dear ImGui; call before the window closes. It leaves the run's shared objects.
    void Close();

    void AddPanel(DebugPanel& panel);
    void RemovePanel(DebugPanel& panel);
    std::size_t PanelCount() const { return _panels.size(); }
    /// Whether the panels are drawn: a window and Dear ImGui on it.
    bool Draws() const { return _backend != nullptr; }

private:
    void Draw();

    Runtime* _runtime = nullptr;
    std::unique_ptr<DebugUiBackend> _backend;
    std::vector<DebugPanel*> _panels;
};

/// What draws the panels: Dear ImGui on a window's GL context.
class DebugUiBackend {
public:
    virtual ~DebugUiBackend() = default;
    virtual void BeginFrame() = 0;
    /// Builds `panel` in a window of its own.
    virtual void DrawPanel(DebugPanel& panel) = 0;
    /// Draws the frame's windows over the back buffer.
    virtual void EndFrame() = 0;
};

} // namespace Engine
