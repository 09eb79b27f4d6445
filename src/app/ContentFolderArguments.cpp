/*
 * Checks the verb, then lets the command line parser replace the built-in content folder if the
 * option is given. Faults are printed here, so a caller only has to test for an empty result.
 */
#include "app/ContentFolderArguments.h"

#include "engine/core/CommandLine.h"

#include <cstdio>
#include <string_view>
#include <vector>

std::optional<std::string> ContentFolderArguments(int argc, char** argv, const char* tool, const char* verb) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty() || args.front() != verb) {
        std::fprintf(stderr, "usage: slingshot %s %s [--content-dir DIR]\n", tool, verb);
        return std::nullopt;
    }
    std::string contentDir = SLINGSHOT_DEFAULT_CONTENT_DIR;
    Engine::CommandLine commandLine;
    commandLine.Text("--content-dir", contentDir, "DIR", "the content folder");
    // The verb is left out, as the parser knows only the option declared above.
    if (Engine::Status parsed = commandLine.Parse({args.begin() + 1, args.end()}); !parsed) {
        std::fprintf(stderr, "slingshot %s: %s\n", tool, parsed.Err().Text().c_str());
        return std::nullopt;
    }
    return contentDir;
}
