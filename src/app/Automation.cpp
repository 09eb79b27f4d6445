/*
 * Carries the automation options from the command line through one run of the game. Start turns
 * them into a bot and, when asked for, a script runner and an input recorder; BeforeInput and
 * AfterRender then drive these once per frame, and Finish writes the remaining outputs and gathers
 * the failures. Start has to come first, since the later steps rely on the runtime, options and
 * bot it stores.
 */
#include "app/Automation.h"

#include "engine/Runtime.h"
#include "engine/automation/Snapshot.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

namespace {

/// Tells the recorder of the focus changes that the platform reports to every behaviour.
class FocusRecorder : public Engine::Behaviour {
public:
    explicit FocusRecorder(Engine::InputRecorder& recorder) : _recorder(recorder) {}
    void OnApplicationFocus(bool focused) override { _recorder.RecordFocus(focused); }

private:
    // Held by reference, so the recorder has to outlive the scene object that carries this
    // behaviour.
    Engine::InputRecorder& _recorder;
};

} // namespace

void AutomationOptions::Declare(Engine::CommandLine& cl) {
    cl.Text("--script", script, "FILE", "play this automation script (a JSON list of steps)");
    cl.Text("--record", record, "FILE", "write the player's input as a script that replays the run");
    cl.Text("--snapshot", snapshot, "FILE", "write a JSON snapshot of the screen and the game at exit");
    cl.Text("--screenshot", screenshot, "FILE", "write a PNG of the frame shown at --screenshot-at");
    cl.Number("--screenshot-at", screenshotAt, 0.0, 1e7,
              "engine clock seconds of the screenshot (default 0)");
    cl.Text("--frame-report", frameReport, "FILE",
            "draw --fixed-dt frames uncapped and write their times to FILE (mean, 99th percentile)");
    cl.Flag("--autoplay", autoplay, "let the bot play, through the player's input");
    cl.Number("--autoplay-skill", autoplaySkill, 0.0, 1.0,
              "the bot's skill: 0 aims badly and reacts late, 1 (default) plays as well as it can", "0..1");
}

std::vector<std::pair<const char*, std::string>> AutomationOptions::Outputs() const {
    std::vector<std::pair<const char*, std::string>> outputs;
    for (const auto& [option, file] :
         {std::pair{"--record", record}, std::pair{"--snapshot", snapshot},
          std::pair{"--screenshot", screenshot}, std::pair{"--frame-report", frameReport}})
        if (!file.empty())
            outputs.emplace_back(option, file);
    return outputs;
}

Engine::Status Automation::Start(Engine::Runtime& runtime, Engine::Input& input,
                                 const AutomationOptions& options, std::uint32_t seed) {
    _runtime = &runtime;
    _options = options;
    Engine::SnapshotSources::Install(runtime);
    // The bot is made even without --autoplay, because a script can switch it on later and
    // BeforeInput calls it unconditionally.
    _autoplay = std::make_unique<Autoplay>(runtime, input, seed, AutoplaySkill{options.autoplaySkill});
    _autoplay->SetEnabled(options.autoplay);
    if (!options.script.empty()) {
        Engine::Result<Engine::Script> script =
            Engine::Script::Load(options.script, Engine::Window::IsKeyName);
        if (!script) {
            Engine::Error error = script.Err();
            // Puts the option in front of the file, so that a fault in run.json is reported under
            // "--script: run.json".
            error.file = "--script: " + error.file;
            return error;
        }
        _runner = std::make_unique<Engine::ScriptRunner>(std::move(*script), runtime, input);
        _runner->SetSnapshot([&runtime](const std::filesystem::path& file) {
            return Engine::SnapshotWriter::Write(runtime, file);
        });
        // The callback captures this object's address, so the Automation must not be moved while
        // the runner can still call it.
        _runner->SetAutoplay([this](bool on) { _autoplay->SetEnabled(on); });
        Engine::Log::Info("Playing the script {}", options.script);
    }
    if (!options.record.empty()) {
        _recorder = std::make_unique<Engine::InputRecorder>(runtime, input);
        Engine::SceneObject& watcher = runtime.Scenes().CreateObject("InputRecorderFocus");
        // Without this the watcher would go away with its scene at the next load, and later focus
        // changes would be missing from the recording.
        runtime.Scenes().DontDestroyOnLoad(watcher);
        watcher.AddBehaviour<FocusRecorder>(*_recorder);
    }
    return {};
}

void Automation::SetScreenshot(Engine::ScriptRunner::Screenshot screenshot) {
    _screenshot = screenshot;
    // Only a runner that already exists receives the function, so this has to be called after
    // Start for a script to take screenshots.
    if (_runner)
        _runner->SetScreenshot(std::move(screenshot));
}

// Does nothing without --frame-report. Called before Start it would also do nothing, as the
// options are still empty then.
void Automation::TimeFrames(std::function<void()> finish, glm::ivec2 size) {
    if (_options.frameReport.empty())
        return;
    _frameReport = std::make_unique<FrameReport>(*_runtime, std::move(finish));
    _frameSize = size;
}

void Automation::BeforeInput() {
    // The script queues its input first, so that the recording holds everything the game received.
    if (_runner)
        _runner->BeforeInput();
    _autoplay->BeforeInput();
    if (_recorder)
        _recorder->BeforeInput();
}

void Automation::AfterRender() {
    if (_runner)
        _runner->AfterRender();
    // Takes one screenshot, on the first frame at or past the wanted time: with 2 s asked for and
    // frames at 1.99 and 2.01, the second is written. A stored result, even a failed one, prevents
    // another try.
    if (_options.screenshot.empty() || _screenshotResult || !_screenshot ||
        _runtime->GetTime().time < _options.screenshotAt)
        return;
    _screenshotResult = _screenshot(_options.screenshot);
    if (*_screenshotResult)
        Engine::Log::Info("Screenshot written to {} at {:.2f} s", _options.screenshot,
                          _runtime->GetTime().time);
    else
        Engine::Log::Error("Screenshot failed: {}", _screenshotResult->Err().Text());
}

// A failure does not stop the later steps, so a failed script still leaves its recording and
// snapshot, and several failures can be returned together.
std::vector<RunFailure> Automation::Finish() {
    std::vector<RunFailure> failures;
    auto failed = [&](Engine::Error error, std::string what) {
        failures.emplace_back(std::move(error), kExitScriptFailed, std::move(what));
    };
    if (_runner) {
        // The runner is finished before it is asked whether it failed, so that what the end of the
        // run reveals is counted too.
        _runner->Finish();
        if (_runner->Failed())
            failed(*_runner->Failure(), "script failed");
    }
    if (_recorder)
        if (Engine::Status written = _recorder->Write(_options.record); !written)
            failed(written.Err(), "--record");
    if (!_options.snapshot.empty())
        if (Engine::Status written = Engine::SnapshotWriter::Write(*_runtime, _options.snapshot); !written)
            failed(written.Err(), "--snapshot");
    // No stored result means the screenshot was never tried, which is reported apart from a try
    // that failed.
    if (!_options.screenshot.empty() && !_screenshotResult)
        failed({_options.screenshot, "",
                fmt::format("a frame drawn at {:g} s of the engine clock", _options.screenshotAt),
                fmt::format("the run ended at {:.2f} s; nothing was written", _runtime->GetTime().time)},
               "--screenshot");
    else if (_screenshotResult && !*_screenshotResult)
        failed(_screenshotResult->Err(), "--screenshot");
    // Present only if TimeFrames was called with --frame-report set; otherwise no report is
    // written and no failure is added.
    if (_frameReport)
        if (Engine::Status written = _frameReport->Write(_options.frameReport, _frameSize.x, _frameSize.y);
            !written)
            failed(written.Err(), "--frame-report");
    return failures;
}
