#pragma once

#include "app/Autoplay.h"
#include "app/FrameReport.h"
#include "app/RunFailure.h"
#include "engine/automation/InputRecorder.h"
#include "engine/automation/ScriptRunner.h"

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CommandLine;
class Input;
class Runtime;
} // namespace Engine

/// The options that drive and read the game from outside: --script, --record, --snapshot,
/// --screenshot with --screenshot-at, --frame-report, and the bot (--autoplay with --autoplay-skill).
struct AutomationOptions {
    std::string script;       ///< Script to play; empty for none.
    std::string record;       ///< Where to write the input as a script; empty for none.
    std::string snapshot;     ///< Where to write the snapshot at exit; empty for none.
    std::string screenshot;   ///< Where to write a PNG of one frame; empty for none.
    double screenshotAt = 0;  ///< Engine clock of that frame, seconds. [Limit: >= 0]
    std::string frameReport;  ///< Where to write the drawn frames' times; empty for none.
    bool autoplay = false;    ///< The bot plays from the start.
    double autoplaySkill = 1; ///< [Limit: 0 to 1]

    void Declare(Engine::CommandLine& commandLine);
    /// The files the run is asked to write, with their options, for checks before the run.
    std::vector<std::pair<const char*, std::string>> Outputs() const;
};

/// Plays, records and snapshots one run of the game.
class Automation {
public:
    /// Loads the script, or names the fault that keeps it from being played (the file after
    /// "--script: "). The bot's choices draw on `seed`.
    Engine::Status Start(Engine::Runtime& runtime, Engine::Input& input, const AutomationOptions& options,
                         std::uint32_t seed);
    /// Gives the script and --screenshot the way to write screenshots (a windowed run).
    void SetScreenshot(Engine::ScriptRunner::Screenshot screenshot);
    /// Times the drawn frames for --frame-report (a windowed run); `finish` waits for the GPU, and the
    /// frames are `size` pixels.
    void TimeFrames(std::function<void()> finish, glm::ivec2 size);
    /// Step 1 of every frame, after the window queued its events and before they take effect.
    void BeforeInput();
    /// After the frame was drawn, before it is shown.
    void AfterRender();
    /// The run ended: checks the script, writes the recording and the snapshot. Returns each failure
    /// (kExitScriptFailed): the script's, and each requested file that was not written.
    std::vector<RunFailure> Finish();
    /// The bot, once started.
    const Autoplay* Bot() const { return _autoplay.get(); }

private:
    Engine::Runtime* _runtime = nullptr;
    AutomationOptions _options;
    std::unique_ptr<Engine::ScriptRunner> _runner;
    std::unique_ptr<Autoplay> _autoplay;
    std::unique_ptr<Engine::InputRecorder> _recorder;
    Engine::ScriptRunner::Screenshot _screenshot;
    std::optional<Engine::Status> _screenshotResult; ///< Whether --screenshot was written, once it was tried.
    std::unique_ptr<FrameReport> _frameReport;
    glm::ivec2 _frameSize{0};
};
