#pragma once

#include "app/Automation.h"
#include "app/AutoplayView.h"
#include "app/GameOptions.h"
#include "app/RunFailure.h"
#include "engine/Runtime.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Result.h"
#include "engine/display/Display.h"
#include "engine/display/UiDisplay.h"
#include "engine/platform/DebugUi.h"
#include "game/core/GameBoot.h"

#include <chrono>
#include <optional>
#include <vector>

/// One run of the game: the runtime with every module of the engine and the game plugged in.
class GameRuntime {
public:
    using Clock = std::chrono::steady_clock;

    explicit GameRuntime(const GameOptions& options);
    /// Frees the interface and the display before the runtime shuts down.
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    /// Checks the options, then installs every module into the runtime, in the order of the frame's
    /// stages; the first that cannot start stops the assembly and is returned.
    std::optional<RunFailure> Assemble();
    /// Runs until quit or the end of --max-seconds, then shuts down. Returns what failed, the gravest
    /// last: the script and the requested files, a failure that stopped the run, then the progress
    /// that could not be written.
    std::vector<RunFailure> Run();

    Engine::Runtime& GetRuntime() { return _runtime; }
    Engine::Display& GetDisplay() { return _display; }
    /// The bot, which plays when --autoplay or a script switched it on.
    const Autoplay* Bot() const { return _automation.Bot(); }

private:
    /// The log file in the data folder, and the temporary save file a killed run left.
    Engine::Status OpenLogAndClearLeftovers();
    Engine::Status InstallAutomation();
    /// The start-up scene, or the one --scene names.
    Engine::Status StartScene();
    /// Frees the interface and the display, then shuts the runtime down (once).
    void ShutDown();
    /// Logs the time from the start to the end of the first frame that shows the lobby.
    void WatchForTheLobby();

    Clock::time_point _started = Clock::now(); ///< For the start-up's timing lines.
    GameOptions _options;
    Engine::DataFolderLock _lock; ///< Declared first: held until everything else is gone.
    Engine::Runtime _runtime;
    Engine::Display _display;
    Automation _automation;
    Engine::UiDisplay _ui;
    Engine::DebugUi _debugUi;
    Client::GameBoot _game;
    AutoplayView _lobbyView;
    bool _lobbyShown = false;
};
