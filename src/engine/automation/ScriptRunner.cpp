/*
 * Feeds a script's steps into the frame loop as queued input events and direct calls. BeforeInput
 * first queues releases left over from the frame before, then runs steps in order until one is not
 * ready or needs the rest of the frame to itself. Screenshots wait for AfterRender, since the
 * frame has to be drawn first, and Finish reports what was left undone. A failure is kept in
 * _failure, which turns later calls of these three methods into no-ops.
 */
#include "engine/automation/ScriptRunner.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiWorld.h"

#include <fmt/format.h>

namespace Engine {
namespace {

/// Steps due at a time are run in the frame whose clock reaches it; a recording's times are the
/// clocks of its frames, so a tiny tolerance only absorbs the printing of the number.
constexpr double kTimeTolerance = 1e-9;

/// A writer's failure told at the step that asked for it: "step: where it failed in the file".
Error AtStep(Error error, const std::string& step) {
    error.where = error.where.empty() ? step : step + ": " + error.where;
    return error;
}

} // namespace

ScriptRunner::ScriptRunner(Script script, Runtime& runtime, Input& input)
    : _script(std::move(script)), _runtime(runtime), _input(input) {}

bool ScriptRunner::Ready(const ScriptStep& step) const {
    const double now = _runtime.GetTime().time;
    // Both times must have come when both are given: "at" counts from the start of the run,
    // "after" from the step before. If that step ran at 2.0, an "after" of 0.5 is met from 2.5 on.
    if (step.at && now + kTimeTolerance < *step.at)
        return false;
    if (step.after && now + kTimeTolerance < _lastStepTime + *step.after)
        return false;
    if (step.when == ScriptStep::When::Always)
        return true;
    UiWorld* ui = _runtime.Shared().Find<UiWorld>();
    // Without an interface the wait simply goes on; if it lasts to the end of the run, Finish
    // reports the step.
    if (!ui)
        return false;
    ui->Layout();
    UiElement* widget = ui->FindVisible(step.whenWidget);
    return widget && (step.when == ScriptStep::When::Visible || !CoveredBy(*ui, *widget));
}

UiElement* ScriptRunner::CoveredBy(const UiWorld& ui, UiElement& widget) {
    UiElement* hit = ui.HitTest(UiWorld::CanvasOf(widget)->CentrePixel(widget));
    // A hit on nothing counts as not covered, so nullptr does not prove that the widget itself was
    // hit.
    if (!hit)
        return nullptr;
    // A press that lands on the widget, inside it or on a parent that holds it reaches the widget's
    // own button; anything else drawn over its centre takes the press.
    for (const SceneObject* o = &hit->Object(); o; o = o->Parent())
        if (o == &widget.Object())
            return nullptr;
    for (const SceneObject* o = widget.Object().Parent(); o; o = o->Parent())
        if (o == &hit->Object())
            return nullptr;
    return hit;
}

void ScriptRunner::BeforeInput() {
    if (Failed())
        return;
    // These two describe scripted input of the current frame only; a position left from an earlier
    // frame would hide where the pointer has moved since.
    _pointer.reset();
    _pointerEdge = false;
    if (_pendingRelease) {
        _input.Push(InputEvent::PointerUp(*_pendingRelease));
        _pointer = *_pendingRelease;
        _pendingRelease.reset();
        // The release needs a frame of its own before the next press.
        return;
    }
    if (!_pendingKey.empty()) {
        _input.Push(InputEvent::Key(InputEvent::Type::KeyUp, _pendingKey));
        _pendingKey.clear();
    }
    // Several steps can run in one frame, for example a move followed by a key. A return from the
    // loop before _next advances leaves the step to be tried again in the next frame.
    while (_next < _script.steps.size() && !Failed()) {
        const ScriptStep& step = _script.steps[_next];
        if (!Ready(step))
            return;
        const bool presses =
            step.action == ScriptStep::Action::PointerDown || step.action == ScriptStep::Action::Click;
        // A widget press needs a frame whose only pointer edge is its own, or the press and an
        // earlier release of the same frame would reach the interface as one tap elsewhere.
        if (presses && _pointerEdge)
            return;
        if (presses && _input.GetMouseButton(0)) {
            // Still held from before: release in this frame and press in the next.
            _input.Push(InputEvent::PointerUp(_input.MousePosition()));
            return;
        }
        // The step counts as run before Run is called, because Run also returns false for a click
        // that worked; otherwise the click would repeat. The time noted is the frame's clock, not
        // the due time: a step due at 1.0 that runs at 1.016 starts the next "after" at 1.016.
        ++_next;
        _lastStepTime = _runtime.GetTime().time;
        if (!Run(step))
            return;
    }
}

// Gives the pixel to press, or nothing once it has failed the script, so the caller just stops.
// Layout runs before the lookup so that the centre fits the interface as it stands now.
std::optional<glm::vec2> ScriptRunner::WidgetCentre(const ScriptStep& step) {
    UiWorld* ui = _runtime.Shared().Find<UiWorld>();
    UiElement* widget = nullptr;
    if (ui) {
        ui->Layout();
        widget = ui->FindVisible(step.text);
    }
    if (!widget) {
        // The second lookup does not ask for visibility, which lets the message tell a hidden
        // widget from a misspelt name.
        const bool exists = ui && ui->Find(step.text);
        Fail({.file = "",
              .where = step.Describe(),
              .expected = fmt::format("a visible widget called \"{}\"", step.text),
              .found = exists ? "one, but it or a parent is inactive" : "none"});
        return std::nullopt;
    }
    if (const UiElement* cover = CoveredBy(*ui, *widget)) {
        const UiCanvas* canvas = UiWorld::CanvasOf(*cover);
        Fail({.file = "",
              .where = step.Describe(),
              .expected =
                  fmt::format("\"{}\" free to press; wait with {{\"when\": {{\"pressable\": \"{}\"}}}}",
                              step.text, step.text),
              .found = fmt::format("\"{}\" is covered by \"{}\" ({}/{}), which would take the press",
                                   step.text, cover->Object().Name(), canvas->Object().Name(),
                                   cover->Object().PathFrom(canvas->Object()))});
        return std::nullopt;
    }
    return UiWorld::CanvasOf(*widget)->CentrePixel(*widget);
}

bool ScriptRunner::Run(const ScriptStep& step) {
    using A = ScriptStep::Action;
    // Events queued in this frame have not reached the Input's own position yet, so steps build on
    // _pointer. From (100, 100), two moves by (10, 0) in one frame end at (110, 100) and then
    // (120, 100).
    const glm::vec2 pointer = _pointer.value_or(_input.MousePosition());
    switch (step.action) {
    case A::PointerDown:
    case A::Click: {
        const std::optional<glm::vec2> centre = WidgetCentre(step);
        if (!centre)
            return false;
        _input.Push(InputEvent::PointerDown(*centre));
        _pointer = *centre;
        _pointerEdge = true;
        // The release is put off to the next frame at the same pixel, even if the widget moves
        // meanwhile. Returning false keeps later steps out of the frame of the press.
        if (step.action == A::Click) {
            _pendingRelease = *centre;
            return false;
        }
        return true;
    }
    case A::Key:
        _input.Push(InputEvent::Key(InputEvent::Type::KeyDown, step.text));
        _pendingKey = step.text;
        return true;
    case A::Pointer: {
        const glm::vec2 at = step.position.value_or(pointer);
        _input.Push(step.down ? InputEvent::PointerDown(at) : InputEvent::PointerUp(at));
        _pointer = at;
        _pointerEdge = true;
        return true;
    }
    case A::Move: {
        // A given position decides where the pointer lands, while the event still carries the
        // step's own delta.
        const glm::vec2 at = step.position.value_or(pointer + step.delta);
        _input.Push(InputEvent::PointerMove(at, step.delta));
        _pointer = at;
        return true;
    }
    case A::Focus:
        _runtime.NotifyFocus(step.down);
        return true;
    case A::Autoplay:
        if (!_autoplay) {
            Fail({.file = "",
                  .where = step.Describe(),
                  .expected = "a run with the bot to switch",
                  .found = "no bot"});
            return false;
        }
        _autoplay(step.down);
        return true;
    case A::Screenshot:
        if (!_screenshot) {
            Fail({.file = "",
                  .where = step.Describe(),
                  .expected = "a rendered frame to take the screenshot of",
                  .found = "a headless run, which draws nothing"});
            return false;
        }
        // Only the file is noted here; the snapshot below, in contrast, is written at once, before
        // this frame's queued input takes effect.
        _pendingScreenshot = step.text;
        return true;
    case A::Snapshot: {
        if (!_snapshot) {
            Fail({.file = "", .where = step.Describe(), .expected = "a snapshot writer", .found = "none"});
            return false;
        }
        if (Status written = _snapshot(step.text); !written) {
            Fail(AtStep(written.Err(), step.Describe()));
            return false;
        }
        return true;
    }
    case A::Quit:
        _runtime.RequestQuit();
        // Stops the loop, so steps listed after the quit stay unrun and make Finish fail the
        // script if they are still left then.
        return false;
    }
    return true;
}

void ScriptRunner::AfterRender() {
    if (!_pendingScreenshot || Failed())
        return;
    // The path is copied because the reset destroys the stored one. Clearing the request keeps the
    // next frame from writing the file again.
    const std::filesystem::path file = *_pendingScreenshot;
    _pendingScreenshot.reset();
    if (Status written = _screenshot(file); !written)
        Fail(AtStep(written.Err(), "screenshot " + file.string()));
    else
        Log::Info("Script: screenshot written to {}", file.string());
}

void ScriptRunner::Finish() {
    if (Failed())
        return;
    // An undrawn screenshot is reported ahead of unrun steps, because its step came earlier in the
    // script.
    if (_pendingScreenshot) {
        Fail({.file = _pendingScreenshot->string(),
              .where = "",
              .expected = "a frame drawn for the screenshot",
              .found = "the run ended first"});
        return;
    }
    if (_next < _script.steps.size())
        Fail({.file = "",
              .where = _script.steps[_next].Describe(),
              .expected = "the step to run before the run ended",
              .found = fmt::format("the run ended at {:.3f} s of game time{}", _runtime.GetTime().time,
                                   WaitFault(_script.steps[_next]))});
}

// The text is appended to the end time, hence the leading semicolon: "the run ended at 3.250 s of
// game time; its widget never became visible".
const char* ScriptRunner::WaitFault(const ScriptStep& step) {
    switch (step.when) {
    case ScriptStep::When::Always:
        return "";
    case ScriptStep::When::Visible:
        return "; its widget never became visible";
    case ScriptStep::When::Pressable:
        return "; its widget never became visible with nothing over it";
    }
    return "";
}

void ScriptRunner::Fail(Error failure) {
    // Logging comes first because the next line moves the error away.
    Log::Error("script failed: {}", failure.Text());
    _failure = std::move(failure);
    _runtime.RequestQuit();
}

} // namespace Engine
