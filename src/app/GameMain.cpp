#include "app/GameMain.h"

#include "app/GameOptions.h"
#include "app/GameRuntime.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int RunGame(int argc, char** argv) {
    GameOptions options;
    Engine::CommandLine commandLine = options.Declare();
    std::vector<std::string_view> args(argv, argv + argc);
    std::string error;
    if (!commandLine.Parse(args, error)) {
        std::fprintf(stderr, "slingshot: %s\n\n%s", error.c_str(), GameUsage(commandLine).c_str());
        return kExitBadArguments;
    }
    if (options.help) {
        std::printf("%s", GameHelp(commandLine).c_str());
        return kExitOk;
    }
    GameRuntime game(options);
    std::optional<StartFailure> failure;
    if (Engine::Status checked = options.Check(); !checked)
        failure = StartFailure{checked.Err(), kExitBadArguments};
    else
        failure = game.Assemble();
    if (failure) {
        std::fprintf(stderr, "slingshot: %s\n", failure->error.Text().c_str());
        Engine::Log::Error("Slingshot cannot start: {}", failure->error.Text());
        return failure->status;
    }
    return game.Run();
}
