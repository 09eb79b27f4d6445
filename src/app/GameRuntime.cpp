/*
 * Assembles the game from its modules, runs it and takes it down again. Assemble walks a table of
 * steps, each with the exit status its failure leads to, and stops at the first that fails. The
 * steps mostly add stages to the shared runtime, which calls them frame by frame while Run is
 * inside the display's loop. Run then gathers the failures around the shutdown, since some can be
 * read only before it and others only after it. Assemble must have succeeded before Run is called.
 */
#include "app/GameRuntime.h"

#include "app/LostProgress.h"
#include "app/OutsideServicesSetup.h"
#include "app/RagdollDemo.h"
#include "app/demos/Demos.h"
#include "engine/ads/AdsOverlay.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"

#include <csignal>
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <string>

namespace {

// A signal handler may do very little, so it only sets this flag, of the type the language allows
// for that. The frame's Input stage reads it and asks for an ordinary quit.
volatile std::sig_atomic_t stopSignal = 0;

/// An --ads file must exist; a broken one is a fault of its content.
Engine::Status CheckAdsFile(const std::string& adsFile) {
    // An empty name passes, because the content folder's own ads.json is then used.
    if (!adsFile.empty() && !std::filesystem::is_regular_file(adsFile))
        return Engine::Error{"--ads: " + adsFile, "", "an existing file", ""};
    return {};
}

double Milliseconds(GameRuntime::Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(GameRuntime::Clock::now() - since).count();
}

Engine::Runtime::Options RuntimeOptions(const GameOptions& options) {
    Engine::Runtime::Options runtime;
    runtime.seed = options.seed;
    return runtime;
}

} // namespace

GameRuntime::GameRuntime(const GameOptions& options) : _options(options), _runtime(RuntimeOptions(options)) {}

GameRuntime::~GameRuntime() {
    // After a completed Run this is the second call, so the close functions must bear being
    // repeated. When Assemble failed and Run was never reached, it is the only one.
    ShutDown();
}

// Every module in the order of the frame's stages; a module that needs another takes it as an argument
// or refuses to start without it.
std::optional<RunFailure> GameRuntime::Assemble() {
    struct Step {
        ExitStatus status;
        const char* name; ///< For the start-up's timing line.
        std::function<Engine::Status()> run;
    };
    // The first steps depend on each other. The paths must be set before the folder can be locked,
    // and the lock must be held before the log is opened and leftovers are removed; otherwise a
    // second game started on the same folder could delete the temporary save of the one still
    // running.
    const Step steps[] = {
        {kExitBadArguments, "options", [&] { return _options.Check(); }},
        {kExitStartFailed, "data folder",
         [&] { return _runtime.GetPaths().Init(_options.dataDir, _options.contentDir); }},
        {kExitBadArguments, "data folder lock",
         [&] { return _lock.Acquire(_runtime.GetPaths().PersistentDataPath()); }},
        {kExitStartFailed, "log", [&] { return OpenLogAndClearLeftovers(); }},
        // Input: the window's events, and the stop signals; Render and Present: the world and the frame.
        {kExitStartFailed, "window and render content",
         [&] {
             // The headless option lives outside the display options, so it is put into a copy and
             // the parsed options stay as they were.
             Engine::DisplayOptions display = _options.display;
             display.headless = _options.headless;
             return _display.Open(_runtime, display, _runtime.GetPaths().ContentDir());
         }},
        {kExitStartFailed, "stop signals",
         [&] {
             std::signal(SIGINT, [](int) { stopSignal = 1; });
             std::signal(SIGTERM, [](int) { stopSignal = 1; });
             // The quit is asked for inside a frame, so Ctrl+C ends the run through the same path
             // as any other quit, with its failures gathered and its shutdown done.
             _runtime.AddStage(Engine::FrameStage::Input, [this](float) {
                 if (stopSignal)
                     _runtime.RequestQuit();
             });
             return Engine::Status();
         }},
        // ScriptedInput and Capture: the script, the recorder and the screenshots.
        {kExitBadArguments, "automation", [&] { return InstallAutomation(); }},
        // Services: the advertising SDK, the outside services and the audio on real time.
        {kExitBadArguments, "ads file", [&] { return CheckAdsFile(_options.adsFile); }},
        {kExitStartFailed, "outside services",
         [&] { return InstallOutsideServices(_runtime, _options.adsFile, _options.headless); }},
        {kExitStartFailed, "audio",
         [&] {
             Engine::UrlOpener::Install(_runtime, _options.headless);
             return Engine::Audio::Install(_runtime, _options.headless)
                 .LoadContent(_runtime.GetPaths().ContentDir());
         }},
        // InputApplied and Interface: the widgets take the frame's presses and draw over the world.
        {kExitStartFailed, "interface", [&] { return _ui.Open(_runtime, _display); }},
        {kExitStartFailed, "ads overlay", [&] { return Engine::AdsOverlay::Install(_runtime); }},
        // Interface, last: the debug window over everything.
        {kExitStartFailed, "debug window",
         [&] { return _options.debugUi ? _debugUi.Open(_runtime, _display.GetWindow()) : Engine::Status(); }},
        // Crowd and Animation: the agents move, then the animators sample them.
        {kExitStartFailed, "navigation and animation",
         [&] {
             Engine::NavMesh::Install(_runtime);
             return Engine::AnimationWorld::Install(_runtime).LoadContent(_runtime.GetPaths().ContentDir());
         }},
        // FixedStep and the update: the game's content, physics and scenes, which read every module's
        // content.
        {kExitStartFailed, "game content",
         [&] {
             // The rag-doll demo gets the library before Load fills it. That works because the
             // demo looks up its templates only when its scene is built, and the first scene
             // starts in the step after this one.
             Demos::RegisterDemos(_runtime.Scenes());
             RegisterRagdollDemo(_runtime.Scenes(), _game.Library());
             return _game.Load(_runtime);
         }},
        {kExitBadArguments, "first scene", [&] { return StartScene(); }},
    };
    std::string spent;
    for (const Step& step : steps) {
        const Clock::time_point start = Clock::now();
        // A failure leaves the earlier steps installed; the destructor takes them down. For
        // example, a folder that cannot be locked ends the start with kExitBadArguments, and no
        // log file has been opened yet.
        if (Engine::Status done = step.run(); !done)
            return RunFailure(done.Err(), step.status);
        // Only steps of at least 1 ms are listed, as in `data folder 3, audio 35`, and the closing
        // words of the log line account for the rest.
        if (const double ms = Milliseconds(start); ms >= 1)
            spent += fmt::format("{}{} {:.0f}", spent.empty() ? "" : ", ", step.name, ms);
    }
    Engine::Log::Info("Start-up: assembled in {:.0f} ms ({} ms; the rest under 1 ms each)",
                      Milliseconds(_started), spent);
    WatchForTheLobby();
    return std::nullopt;
}

void GameRuntime::WatchForTheLobby() {
    // Headless, the frame ends with its animation; in a window, once it is shown.
    const Engine::FrameStage end =
        _display.GetWindow() ? Engine::FrameStage::Present : Engine::FrameStage::Animation;
    // The view is read every frame until its state is "Lobby". From then on the flag ends the
    // stage at once, so the time is logged only once. A run that never reaches the lobby logs
    // nothing here.
    _runtime.AddStage(end, [this](float) {
        if (_lobbyShown)
            return;
        _lobbyView.Read(_runtime);
        if (_lobbyView.state != "Lobby")
            return;
        _lobbyShown = true;
        Engine::Log::Info("Start-up: the lobby's first frame {} after {:.0f} ms",
                          _display.GetWindow() ? "shown" : "made", Milliseconds(_started));
    });
}

Engine::Status GameRuntime::OpenLogAndClearLeftovers() {
    const Engine::Paths& paths = _runtime.GetPaths();
    if (Engine::Status opened = Engine::Log::OpenFile(paths.LogFile()); !opened)
        return opened;
    // The log is already open, so the warning reaches the file.
    if (Tavrine::SaveUtility(paths.PersistentDataPath()).RemoveLeftover(Client::SaveService::fileName))
        Engine::Log::Warning(
            "SaveUtility: removed the temporary save file that an earlier run left when it was killed");
    return {};
}

// The script must start before any stage is added, so a bad one leaves no automation stage behind.
// Screenshots and frame timing are set up only with a window, as there is no drawn picture without
// one.
Engine::Status GameRuntime::InstallAutomation() {
    if (Engine::Status started =
            _automation.Start(_runtime, _runtime.GetInput(), _options.automation, _options.seed);
        !started)
        return started;
    _runtime.AddStage(Engine::FrameStage::ScriptedInput, [this](float) { _automation.BeforeInput(); });
    if (_display.GetWindow()) {
        _automation.SetScreenshot([this](const std::filesystem::path& file) {
            return _display.World()->GetRenderer()->Screenshot(file);
        });
        _runtime.AddStage(Engine::FrameStage::Capture, [this](float) { _automation.AfterRender(); });
        _automation.TimeFrames([this] { _display.World()->GetRenderer()->Finish(); },
                               _display.GetWindow()->DrawableSize());
    }
    return {};
}

Engine::Status GameRuntime::StartScene() {
    if (_options.scene.empty()) {
        _game.Start(_runtime);
        return {};
    }
    // A name that cannot be loaded is shown in quotes, so `--scene Foo` reports "Foo" as what was
    // found.
    if (!_runtime.Scenes().LoadScene(_options.scene))
        return Engine::Error{"--scene", "", "the name of a scene", "\"" + _options.scene + "\""};
    return {};
}

std::vector<RunFailure> GameRuntime::Run() {
    Engine::Log::Info("Slingshot starting: {}, seed {}, fixed delta {:.4f} s, data folder {}",
                      _options.headless ? "headless" : "windowed", _options.seed, _options.fixedDt,
                      _runtime.GetPaths().PersistentDataPath().string());
    // The last argument is true when a frame report is asked for, since --fixed-dt then sets the
    // game time of each frame in a window too.
    const std::uint64_t frames =
        _display.Run(_options.maxSeconds, _options.fixedDt, !_options.automation.frameReport.empty());
    Engine::Log::Info("Slingshot stopping after {} frames, {:.2f} s of game time", frames,
                      _runtime.GetTime().time);
    // The order of the list matters, because RunGame exits with the status of its last entry. If
    // the script fails and the save is lost as well, both are told and the exit status is
    // kExitProgressLost.
    std::vector<RunFailure> failures = _automation.Finish();
    if (const std::optional<Engine::Error>& failure = _runtime.Failure())
        failures.emplace_back(*failure, kExitStartFailed);
    std::optional<RunFailure> lostEvents = LostEvents(_runtime);
    ShutDown();
    // LostSave is called here, after ShutDown, so that it sees the result of the save made while
    // quitting.
    for (const std::optional<RunFailure>& lost : {std::move(lostEvents), LostSave()})
        if (lost)
            failures.push_back(*lost);
    return failures;
}

// The order runs against that of opening: the debug window and the interface were opened on the
// display, so they close before it, and the runtime that all of them were given goes last.
void GameRuntime::ShutDown() {
    _debugUi.Close();
    _ui.Close();
    _display.Close();
    _runtime.Shutdown();
}
