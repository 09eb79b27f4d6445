#pragma once

#include "app/Automation.h"
#include "app/RunFailure.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Result.h"
#include "engine/display/Display.h"

#include <cstdint>
#include <string>

/// Every option of the game.
struct GameOptions {
    bool help = false;
    bool headless = false;
    float fixedDt = 1.f / 60.f;
    double maxSeconds = 0;
    std::uint32_t seed = 1;
    std::string dataDir;
    std::string contentDir = SLINGSHOT_DEFAULT_CONTENT_DIR;
    std::string scene;
    Engine::DisplayOptions display;
    AutomationOptions automation;
    std::string adsFile;
    bool debugUi = false; ///< The lobby's debug button opens the debug window (debug builds only).

    /// Declares every option on a parser that writes into this object.
    Engine::CommandLine Declare();
    /// Checks what the options ask for before anything runs: a screenshot needs a window, and each
    /// output file must be creatable; the error names the option.
    Engine::Status Check() const;
};

/// The full help of --help: how to run the game and its tools, every option, the development
/// keys and the exit statuses.
std::string GameHelp(const Engine::CommandLine& commandLine);
/// What a bad command line prints after its message: the options and where the tools are.
std::string GameUsage(const Engine::CommandLine& commandLine);
