#pragma once

#include "engine/automation/Script.h"

#include <filesystem>
#include <string>

namespace Engine {

class Input;
class Runtime;

/// Writes down the player's input as a script that ScriptRunner plays back: every press, release
/// and move with the pointer's position, every key press, focus changes, and the quit at the end,
/// each at the game time of the frame it took effect in. With the same seed and fixed delta the
/// replay repeats the run. Key releases are not written: a replayed key is released a frame later.
class InputRecorder {
public:
    InputRecorder(Runtime& runtime, const Input& input) : _runtime(runtime), _input(input) {}

    /// Step 1 of the frame, after the window queued its events and before Input::BeginFrame.
    void BeforeInput();
    /// The application gained or lost focus in this frame.
    void RecordFocus(bool focused);
    /// Adds the final quit step and writes the file; an error naming the file on failure.
    Status Write(const std::filesystem::path& file);

    const Script& Recorded() const { return _script; }

private:
    ScriptStep& Add(ScriptStep::Action action);

    Runtime& _runtime;
    const Input& _input;
    Script _script;
};

} // namespace Engine
