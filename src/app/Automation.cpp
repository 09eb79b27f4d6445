#include "app/Automation.h"

#include "engine/Runtime.h"
#include "engine/automation/Snapshot.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace {

/// Tells the recorder of the focus changes that the platform reports to every behaviour.
class FocusRecorder : public Engine::Behaviour {
public:
    explicit FocusRecorder(Engine::InputRecorder& recorder) : _recorder(recorder) {}
    void OnApplicationFocus(bool focused) override { _recorder.RecordFocus(focused); }

private:
    Engine::InputRecorder& _recorder;
};

} // namespace

void AutomationOptions::Declare(Engine::CommandLine& cl) {
    cl.Text("--script", script, "FILE", "play this automation script (a JSON list of steps)");
    cl.Text("--record", record, "FILE", "write the player's input as a script that replays the run");
    cl.Text("--snapshot", snapshot, "FILE", "write a JSON snapshot of the screen and the game at exit");
}

bool Automation::Start(Engine::Runtime& runtime, Engine::Input& input, const AutomationOptions& options,
                       std::string& error) {
    _runtime = &runtime;
    _options = options;
    if (!options.script.empty()) {
        Engine::Script script;
        if (!Engine::Script::Load(options.script, script, error)) {
            error = "--script: " + error;
            return false;
        }
        _runner = std::make_unique<Engine::ScriptRunner>(std::move(script), runtime, input);
        _runner->SetSnapshot([&runtime](const std::filesystem::path& file, std::string& message) {
            return Engine::SnapshotWriter::Write(runtime, file, message);
        });
        Engine::Log::Info("Playing the script {}", options.script);
    }
    if (!options.record.empty()) {
        _recorder = std::make_unique<Engine::InputRecorder>(runtime, input);
        Engine::SceneObject& watcher = runtime.Scenes().CreateObject("InputRecorderFocus");
        runtime.Scenes().DontDestroyOnLoad(watcher);
        watcher.AddBehaviour<FocusRecorder>(*_recorder);
    }
    return true;
}

void Automation::SetScreenshot(Engine::ScriptRunner::Screenshot screenshot) {
    if (_runner)
        _runner->SetScreenshot(std::move(screenshot));
}

void Automation::BeforeInput() {
    if (_recorder)
        _recorder->BeforeInput();
    if (_runner)
        _runner->BeforeInput();
}

void Automation::AfterRender() {
    if (_runner)
        _runner->AfterRender();
}

int Automation::Finish(std::string& error) {
    int status = 0;
    auto failed = [&](const std::string& message) {
        error += (error.empty() ? "" : "\n") + message;
        status = 3;
    };
    if (_runner) {
        _runner->Finish();
        if (_runner->Failed())
            failed(_runner->Failure());
    }
    std::string message;
    if (_recorder && !_recorder->Write(_options.record, message))
        failed("--record: " + message);
    if (!_options.snapshot.empty() && !Engine::SnapshotWriter::Write(*_runtime, _options.snapshot, message))
        failed("--snapshot: " + message);
    return status;
}
