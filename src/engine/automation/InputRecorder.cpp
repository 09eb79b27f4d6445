/*
 * Turns the input events pending in a frame into script steps stamped with the game time, and
 * saves them as JSON. BeforeInput reads the events without removing them, and focus changes join
 * the same list, so the steps stand in the order of the calls.
 */
#include "engine/automation/InputRecorder.h"

#include "engine/Runtime.h"
#include "engine/core/TextFile.h"
#include "engine/input/Input.h"

#include <fstream>

namespace Engine {

// The reference points into the step vector, so the next Add may invalidate it: fill a step in
// before adding another.
ScriptStep& InputRecorder::Add(ScriptStep::Action action) {
    ScriptStep& step = _script.steps.emplace_back();
    step.index = static_cast<int>(_script.steps.size() - 1);
    step.at = _runtime.GetTime().time;
    step.action = action;
    return step;
}

void InputRecorder::BeforeInput() {
    for (const InputEvent& event : _input.Pending()) {
        switch (event.type) {
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::PointerUp: {
            ScriptStep& step = Add(ScriptStep::Action::Pointer);
            step.down = event.type == InputEvent::Type::PointerDown;
            step.position = event.position;
            break;
        }
        case InputEvent::Type::PointerMove: {
            ScriptStep& step = Add(ScriptStep::Action::Move);
            step.delta = event.delta;
            step.position = event.position;
            break;
        }
        case InputEvent::Type::KeyDown:
            Add(ScriptStep::Action::Key).text = std::string(event.KeyName());
            break;
        case InputEvent::Type::KeyUp:
            break;
        }
    }
}

void InputRecorder::RecordFocus(bool focused) {
    Add(ScriptStep::Action::Focus).down = focused;
}

Status InputRecorder::Write(const std::filesystem::path& file) {
    // The quit goes into a copy, so recording can go on and a later Write still ends with a single
    // quit.
    Script script = _script;
    ScriptStep& quit = script.steps.emplace_back();
    quit.index = static_cast<int>(script.steps.size() - 1);
    quit.at = _runtime.GetTime().time;
    quit.action = ScriptStep::Action::Quit;
    return WriteTextFile(file, script.ToJson());
}

} // namespace Engine
