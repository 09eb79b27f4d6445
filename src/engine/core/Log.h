#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

/// How the log file is kept from growing without end: past `maxBytes` it is renamed with a number
/// (game.1.log, the older ones moving up) and a new file begins; only `keptFiles` old ones stay.
struct LogRotation {
    std::size_t maxBytes = 4 * 1024 * 1024; ///< [Limit: > 0]
    std::size_t keptFiles = 3;              ///< [Limit: 0..200000]
};

/// The engine log: three levels, one line per entry, to stderr and (once opened) to a file.
/// Process-wide, like the standard error stream it writes to; main thread only.
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <class... Args>
    requires(sizeof...(Args) > 0) static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /// Adds the log file (created with its folder); an error naming the file on failure.
    static Status OpenFile(const std::filesystem::path& file, LogRotation rotation = {});
    /// Stops writing to the log file.
    static void CloseFile();
    /// Stops writing to stderr (tests keep their output readable); the file and listeners stay.
    static void SetConsoleEnabled(bool enabled);
    /// Adds a listener that sees every entry; returns its id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static std::string_view LevelName(LogLevel level);
};

/// Records every log entry while it lives; for tests and tools.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return _entries; }
    /// Number of entries at `level` whose text contains `fragment`.
    int Count(LogLevel level, std::string_view fragment) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
    int _id;
};

} // namespace Engine
