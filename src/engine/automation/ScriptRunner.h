#pragma once

#include "engine/automation/Script.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Engine {

class Input;
class Runtime;
class UiElement;
class UiWorld;

/// Plays a script through the player's input path: each frame, before input takes effect, it
/// runs the steps whose time has come (in order: a step waits for the one before it) and queues
/// their presses, releases, moves and keys on the Input like the window does. A step that names a
/// widget nobody can see or one that something else covers (a press at its centre would land on
/// the other), or a run that ends before every step ran, fails the script: the failure (the step
/// as `where`) is logged after "script failed: ", the run is asked to end, and Failed() answers true.
class ScriptRunner {
public:
    /// Writes the PNG of the frame just rendered (no renderer headless).
    using Screenshot = std::function<Status(const std::filesystem::path&)>;
    /// Writes a snapshot file.
    using Snapshot = std::function<Status(const std::filesystem::path&)>;
    /// Switches the bot on (true) or off.
    using Autoplay = std::function<void(bool)>;

    ScriptRunner(Script script, Runtime& runtime, Input& input);

    void SetScreenshot(Screenshot screenshot) { _screenshot = std::move(screenshot); }
    void SetSnapshot(Snapshot snapshot) { _snapshot = std::move(snapshot); }
    void SetAutoplay(Autoplay autoplay) { _autoplay = std::move(autoplay); }

    /// Step 1 of the frame, before Input::BeginFrame.
    void BeforeInput();
    /// After the frame was drawn: takes a screenshot asked for in this frame.
    void AfterRender();
    /// The run ended: any step not yet run fails the script.
    void Finish();

    bool Failed() const { return _failure.has_value(); }
    /// Why the script failed; nothing while it has not.
    const std::optional<Error>& Failure() const { return _failure; }
    /// The widget that would take a press at the centre of `widget` instead of it, or nullptr.
    static UiElement* CoveredBy(const UiWorld& ui, UiElement& widget);

    bool Done() const { return _next >= _script.steps.size() && !_pendingRelease && _pendingKey.empty(); }

private:
    bool Ready(const ScriptStep& step) const;
    /// Runs a step; false when the rest of this frame must wait (a click's press).
    bool Run(const ScriptStep& step);
    std::optional<glm::vec2> WidgetCentre(const ScriptStep& step);
    /// Why a step's wait never ended, for the message of a run that ended first.
    static const char* WaitFault(const ScriptStep& step);
    void Fail(Error failure);

    Script _script;
    Runtime& _runtime;
    Input& _input;
    Screenshot _screenshot;
    Snapshot _snapshot;
    Autoplay _autoplay;
    std::size_t _next = 0;
    double _lastStepTime = 0;                 ///< Game time at which the last step ran (0 before the first).
    std::optional<glm::vec2> _pendingRelease; ///< A click's release, queued in the next frame.
    std::string _pendingKey;                  ///< A key to release in the next frame.
    std::optional<std::filesystem::path> _pendingScreenshot;
    std::optional<glm::vec2> _pointer; ///< Where scripted input left the pointer this frame.
    bool _pointerEdge = false;         ///< Scripted input pressed or released the pointer this frame.
    std::optional<Error> _failure;
};

} // namespace Engine
