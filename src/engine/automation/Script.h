#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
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
        Screenshot,  ///< Write the next rendered frame to the PNG file `text`.
        Snapshot,    ///< Write the snapshot JSON file `text`.
        Quit,        ///< End the run.
    };

    int index = 0;            ///< Place in the script, from 0 (for messages).
    std::optional<double> at; ///< Game time from the start of the run, seconds. [Limit: >= 0]
    std::string whenVisible;  ///< Waits until a widget of this name is visible; empty: no wait.
    Action action = Action::Quit;
    std::string text;                  ///< Widget name, key name or file.
    bool down = true;                  ///< Pointer: press (true) or release; Focus: gained (true) or lost.
    std::optional<glm::vec2> position; ///< Pixels, origin bottom-left, y up.
    glm::vec2 delta{0};                ///< Move: pixels, y up.

    /// The step as it was written, for messages ({"at": 2.5, "click": "dialog.ok"}).
    std::string Describe() const;
};

/// An automation script: a JSON list of steps, each run after the one before it.
struct Script {
    std::vector<ScriptStep> steps;

    /// Reads a script file; false with a message naming the file, the step and the fault.
    static bool Load(const std::filesystem::path& file, Script& out, std::string& error);
    /// Parses script text; `source` names it in messages.
    static bool Parse(const std::string& text, const std::string& source, Script& out, std::string& error);
    /// The script as JSON text that Parse reads back to the same steps.
    std::string ToJson() const;
};

} // namespace Engine
