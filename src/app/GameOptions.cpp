/*
 * Holds the texts of the help and ties the command line to the fields of GameOptions. Declare
 * builds a parser that writes into the object, the caller parses with it, and Check then judges
 * combinations that a single option cannot show, such as a screenshot without a window. GameHelp
 * and GameUsage take the option list from that same parser, so an option added in Declare appears
 * in both.
 */
#include "app/GameOptions.h"

#include "engine/core/OutputFile.h"
#include "engine/platform/DebugUi.h"

#include <fmt/format.h>

namespace {

constexpr const char* kSynopsis =
    "usage: slingshot [OPTION...]        play the game\n"
    "       slingshot save show|set KEY=VALUE...|reset [--data-dir DIR]\n"
    "       slingshot content check [--content-dir DIR]\n"
    "       slingshot balance [--levels A-B] [--passes N] [--skill S] [--seeds K] [--out DIR]\n";

constexpr const char* kTools =
    "Tools:\n"
    "  save show                    print the saved state as JSON\n"
    "  save set KEY=VALUE...        change saved fields (money, level, unitsLevel, ...), each checked\n"
    "  save reset                   write a fresh state (a broken save is moved aside first)\n"
    "  content check                check the content as the game loads it\n"
    "  balance                      let the bot play levels in a row and write a balance report\n";

constexpr const char* kKeys = "Development keys:\n"
                              "  F2                           win the level being played\n"
                              "  F3                           lose the level being played\n"
                              "  9                            add 100 coins (in a level)\n";

} // namespace

// The parser writes into this object's fields, so the object must stay where it is until parsing
// is done. A field whose option is not given keeps the default from its declaration.
Engine::CommandLine GameOptions::Declare() {
    Engine::CommandLine cl;
    cl.Flag("--help", help, "print this help and exit");
    cl.Flag("--headless", headless, "run without a window, as fast as the machine allows");
    // The lower bound is above zero, because a step of no time would never bring the run to
    // --max-seconds.
    cl.Number("--fixed-dt", fixedDt, 0.0005f, 0.5f,
              "game time per headless or --frame-report frame (default 1/60)");
    // Zero is inside the range because it stands for no limit.
    cl.Number("--max-seconds", maxSeconds, 0.0, 1e7, "end the run after this much game time (0: no limit)");
    cl.Integer("--seed", seed, "seed of the random generator (default 1)");
    cl.Text("--data-dir", dataDir, "DIR", "the persistent data folder");
    cl.Text("--content-dir", contentDir, "DIR", "the content folder");
    cl.Text("--scene", scene, "NAME", "load this scene first (for example RenderDemo)");
    cl.Size("--size", display.window.width, display.window.height,
            "window size in pixels (default 1280x720)");
    cl.Flag("--fullscreen", display.window.fullscreen, "fill the screen");
    automation.Declare(cl);
    cl.Text("--ads", adsFile, "FILE", "advertising test settings (default: ads.json of the content folder)");
    cl.Flag("--debug-ui", debugUi,
            "show the lobby's debug button, which opens the debug window (debug builds)");
    return cl;
}

Engine::Status GameOptions::Check() const {
    // Both options need drawn frames. For example, `--headless --screenshot a.png` is refused with
    // an error that names --screenshot and sets --headless against it.
    for (const auto& [option, file] : {std::pair{"--screenshot", automation.screenshot},
                                       std::pair{"--frame-report", automation.frameReport}})
        if (headless && !file.empty())
            return Engine::Error{option, "", "a window to draw in", "--headless"};
    if (debugUi && !Engine::DebugUi::Built())
        return Engine::Error{"--debug-ui", "", "a build with the debug window (a debug build)",
                             "a build without it"};
    // An output path that cannot be created ends the start here, before a long run could be spent
    // on it. The first bad one is returned.
    for (const auto& [option, file] : automation.Outputs())
        if (Engine::Status writable = Engine::CheckCreatable(file); !writable) {
            Engine::Error error = writable.Err();
            // The option goes in front of the path, so an error about F reads `OPTION: F` and
            // tells which of several outputs is meant.
            error.file = std::string(option) + ": " + error.file;
            return error;
        }
    return {};
}

std::string GameHelp(const Engine::CommandLine& commandLine) {
    // The arguments must keep the order of the placeholders: four blocks of text, then the five
    // statuses. The numbers come from the enumerators, so the help follows a change of their
    // values.
    return fmt::format("{}\nOptions:\n{}\n{}\n{}\nExit status:\n"
                       "  {}  the run ended normally\n"
                       "  {}  the data folder, the content or the window could not start\n"
                       "  {}  a bad option, script or output path, or the data folder is in use\n"
                       "  {}  the script failed or a requested output file was not written\n"
                       "  {}  the save or analytics events could not be written (said on standard error)\n",
                       kSynopsis, commandLine.Usage(), kTools, kKeys, int(kExitOk), int(kExitStartFailed),
                       int(kExitBadArguments), int(kExitScriptFailed), int(kExitProgressLost));
}

std::string GameUsage(const Engine::CommandLine& commandLine) {
    return fmt::format("{}\nOptions:\n{}\nThe tools: 'slingshot save' and 'slingshot content'; "
                       "'slingshot --help' tells more.\n",
                       kSynopsis, commandLine.Usage());
}
