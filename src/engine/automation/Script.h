#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// One step of an automation script: when it runs and what it does.
struct ScriptStep {
    enum class Action {
        PointerDown, ///< Press on the centre of the visible widget `text`, and hold.
        Click,       ///< Press on the centre of the visible widget `text`, release in the next frame.
        Key,         ///< Press key `text`, release it in the next frame.
        Pointer,     ///< Press (`down`) or release the pointer, at `position` or where it is.
        Move,        ///< Move the pointer by `delta` (to `position` when given) in this frame.
        Focus,       ///< The application gains (`down`) or loses focus.
        Autoplay,    ///< The bot starts (`down`) or stops playing.
        Screenshot,  ///< Write the next rendered frame to the PNG file `text`.
        Snapshot,    ///< Write the snapshot JSON file `text`.
        Quit,        ///< End the run.
    };
    /// What a step waits for besides its time.
    enum class When {
        Always,    ///< Nothing.
        Visible,   ///< The widget `whenWidget` is visible.
        Pressable, ///< It is visible and a press at its centre would reach it (nothing covers it).
    };

    int index = 0;               ///< Place in the script, from 0 (for messages).
    std::optional<double> at;    ///< Game time from the start of the run, seconds. [Limit: >= 0]
    std::optional<double> after; ///< Game time since the step before it ran (or the start), s. [Limit: >= 0]
    When when = When::Always;
    std::string whenWidget; ///< The widget of a Visible or Pressable wait.
    Action action = Action::Quit;
    std::string text; ///< Widget name, key name or file.
    bool down = true; ///< Pointer: press (true) or release; Focus: gained (true) or lost; Autoplay: on.
    std::optional<glm::vec2> position; ///< Pixels, origin bottom-left, y up.
    glm::vec2 delta{0};                ///< Move: pixels, y up.

    /// The step as it was written, for messages ({"at": 2.5, "click": "dialog.ok"}).
    std::string Describe() const;
};

/// An automation script: a JSON list of steps, each run after the one before it.
struct Script {
    /// Whether a script may press a key of this name (the window's names, such as "F3" or "Keypad 9").
    using KeyNameCheck = std::function<bool(std::string_view name)>;

    std::vector<ScriptStep> steps;

    /// Reads a script file; the error names the file, the step's path and the fault. Without
    /// `isKeyName`, any non-empty key name is taken.
    static Result<Script> Load(const std::filesystem::path& file, const KeyNameCheck& isKeyName = {});
    /// Parses script text; `source` names it in messages.
    static Result<Script> Parse(std::string_view text, const std::string& source,
                                const KeyNameCheck& isKeyName = {});
    /// The script as JSON text that Parse reads back to the same steps.
    std::string ToJson() const;
};

} // namespace Engine
