/*
 * Sends each log entry to stderr, to an optional file and to the registered listeners. All of them
 * live in one process-wide state that the static methods share. LogCapture is built on top as a
 * listener that copies entries into a list.
 */
#include "engine/core/Log.h"

#include <map>
#include <memory>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <vector>

namespace Engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    // Null while no log file is open; Write tests for that.
    std::shared_ptr<spdlog::logger> file;
    bool consoleEnabled = true;
    std::map<int, Log::Listener> listeners;
    int nextListenerId = 1;

    LogState() {
        console = std::make_shared<spdlog::logger>("console",
                                                   std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        console->set_pattern("[%H:%M:%S.%e] [%l] %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& State() {
    // Built on the first call, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::err;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (state.consoleEnabled)
        state.console->log(ToSpdlog(level), message);
    if (state.file) {
        state.file->log(ToSpdlog(level), message);
        // Flushed after each entry, so that a crash right afterwards does not lose it.
        state.file->flush();
    }
    // Runs in order of id, which is the order of adding, whether or not the console is enabled.
    for (auto& [id, listener] : state.listeners)
        listener(level, message);
}

Status Log::OpenFile(const std::filesystem::path& file, LogRotation rotation) {
    // Creating the folder and opening the sink both report failure by throwing. The new logger
    // replaces the old one only after the sink has opened, so a failed call keeps an earlier file
    // in use.
    try {
        std::filesystem::create_directories(file.parent_path());
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), rotation.maxBytes,
                                                                           rotation.keptFiles);
        State().file = std::make_shared<spdlog::logger>("file", sink);
        State().file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        State().file->set_level(spdlog::level::info);
        return {};
    } catch (const std::exception& e) {
        // Qualified because plain Error means the logging function inside this class.
        return Engine::Error{file.string(), "", "a log file that can be opened", e.what()};
    }
}

void Log::CloseFile() {
    State().file.reset();
}

void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    int id = state.nextListenerId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    State().listeners.erase(id);
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "error";
}

// The listener holds this object's address, which is why the destructor must remove it. _entries
// is declared before _id, so the list exists before the first entry can arrive.
LogCapture::LogCapture()
    : _id(Log::AddListener([this](LogLevel level, std::string_view text) {
          _entries.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() {
    Log::RemoveListener(_id);
}

// An empty fragment matches every entry of the level.
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int count = 0;
    for (const Entry& entry : _entries)
        if (entry.level == level && entry.text.find(fragment) != std::string::npos)
            ++count;
    return count;
}

} // namespace Engine
