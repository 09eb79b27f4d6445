#pragma once

#include "engine/core/Result.h"

#include <string>
#include <utility>

/// The exit statuses of the game, one place for the code and for --help.
enum ExitStatus : int {
    kExitOk = 0,
    kExitStartFailed = 1,  ///< The data folder, the content, the display or the window could not start.
    kExitBadArguments = 2, ///< A bad option, script or output path, or the data folder is in use.
    kExitScriptFailed = 3, ///< The script failed, or a requested output file was not written.
    kExitProgressLost = 4, ///< The save or analytics events could not be written.
};

/// A failure that ends a run of the game: what failed and why, and the exit status it ends with.
struct RunFailure {
    RunFailure(Engine::Error error, ExitStatus status, std::string what = {}, std::string help = {})
        : error(std::move(error)), status(status), what(std::move(what)), help(std::move(help)) {}

    Engine::Error error;                  ///< Where and why; left empty when `what` says it all.
    ExitStatus status = kExitStartFailed; ///< [Limit: not kExitOk]
    std::string what;                     ///< What failed, told before the error; may be empty.
    std::string help; ///< Told after it and an empty line, on standard error only (the usage); may be empty.

    /// "what: error", leaving out a part that is empty.
    std::string Text() const;
};
