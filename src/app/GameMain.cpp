#include "app/GameMain.h"

#include "app/GameOptions.h"
#include "app/GameRuntime.h"
#include "app/RunFailure.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// The one way a run ends in failure: each failure is told once on standard error and kept in the log
/// file (`stopped` says how the run ended), and the game exits with the status of the last, the gravest.
int Ended(const std::vector<RunFailure>& failures, std::string_view stopped) {
    int status = kExitOk;
    for (const RunFailure& failure : failures) {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Log::Error("Slingshot {}: {}", stopped, failure.Text());
        Engine::Log::SetConsoleEnabled(true);
        std::fprintf(stderr, "slingshot: %s\n", failure.Text().c_str());
        if (!failure.help.empty())
            std::fprintf(stderr, "\n%s", failure.help.c_str());
        status = failure.status;
    }
    return status;
}

} // namespace

int RunGame(int argc, char** argv) {
    GameOptions options;
    Engine::CommandLine commandLine = options.Declare();
    if (Engine::Status parsed = commandLine.Parse(std::vector<std::string_view>(argv, argv + argc)); !parsed)
        return Ended({RunFailure(parsed.Err(), kExitBadArguments, "", GameUsage(commandLine))},
                     "cannot start");
    if (options.help) {
        std::printf("%s", GameHelp(commandLine).c_str());
        return kExitOk;
    }
    GameRuntime game(options);
    if (std::optional<RunFailure> failure = game.Assemble())
        return Ended({*failure}, "cannot start");
    return Ended(game.Run(), "ended with a failure");
}
