#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

} // namespace Scenario
