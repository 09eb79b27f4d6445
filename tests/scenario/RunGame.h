#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace Scenario {

/// What a run of the executable left: its exit status and everything it printed.
struct Ran {
    int status = -1;
    std::string output;
};

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// How many times `part` occurs in `text`.
inline std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// Runs `slingshot ARGS` in `dir` through the shell (ARGS is shell text), `env` before it.
inline Ran RunSlingshot(const std::filesystem::path& dir, const std::string& args,
                        const std::string& env = "") {
    std::ostringstream command;
    command << "cd " << dir << " && " << env << " " << SLINGSHOT_BINARY << " " << args << " > out.txt 2>&1";
    const int status = std::system(command.str().c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir / "out.txt")};
}

/// Runs `slingshot ARGS` in `dir` in a 1280x720 window of an X server of its own (xvfb-run).
/// xvfb-run keeps its authority file in a folder it makes under TMPDIR and fails the run (status 5)
/// when it cannot remove that folder at the end: here the folder is made inside `dir`, where no other
/// run can touch it. The server runs with -noreset: when the game's connection closes, a server that
/// resets signals xvfb-run (SIGUSR1), and a signal that lands while xvfb-run removes that folder kills
/// the removal and fails the run the same way. Runs side by side also race for display numbers
/// (xvfb-run -a tries ten, then runs the game without a server), so each starts its search at a
/// number drawn at random.
inline Ran RunSlingshotInWindow(const std::filesystem::path& dir, const std::string& args) {
    const std::filesystem::path temporary = dir / "xvfb-run";
    std::filesystem::create_directories(temporary);
    std::random_device seed;
    const unsigned firstDisplay = 100 + seed() % 4000;
    std::ostringstream env;
    // The windowed run's GL and D-Bus libraries leak on their own, as in the GL tests.
    env << "env TMPDIR=" << temporary << " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -n "
        << firstDisplay << " -a -s '-screen 0 1280x720x24 -noreset'";
    return RunSlingshot(dir, args, env.str());
}

} // namespace Scenario
