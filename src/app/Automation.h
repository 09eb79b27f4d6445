#pragma once

#include "engine/automation/InputRecorder.h"
#include "engine/automation/ScriptRunner.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class CommandLine;
class Input;
class Runtime;
} // namespace Engine

/// The options that drive and read the game from outside: --script, --record, --snapshot.
struct AutomationOptions {
    std::string script;   ///< Script to play; empty for none.
    std::string record;   ///< Where to write the player's input as a script; empty for none.
    std::string snapshot; ///< Where to write the snapshot at exit; empty for none.

    void Declare(Engine::CommandLine& commandLine);
};

/// Plays, records and snapshots one run of the game.
class Automation {
public:
    /// Loads the script; false with a message naming the file when it cannot be played.
    bool Start(Engine::Runtime& runtime, Engine::Input& input, const AutomationOptions& options,
               std::string& error);
    /// Gives the script the way to write screenshots (a windowed run).
    void SetScreenshot(Engine::ScriptRunner::Screenshot screenshot);
    /// Step 1 of every frame, after the window queued its events and before they take effect.
    void BeforeInput();
    /// After the frame was drawn, before it is shown.
    void AfterRender();
    /// The run ended: checks the script, writes the recording and the snapshot. Returns the exit
    /// status: 0, or 3 when the script failed or a file could not be written (the message in `error`).
    int Finish(std::string& error);

private:
    Engine::Runtime* _runtime = nullptr;
    AutomationOptions _options;
    std::unique_ptr<Engine::ScriptRunner> _runner;
    std::unique_ptr<Engine::InputRecorder> _recorder;
};
