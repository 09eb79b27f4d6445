#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

struct Time;

/// The value of one event parameter.
using EventValue = std::variant<bool, std::int32_t, float, std::string>;

/// One parameter of an event; an event's parameters keep the order they were given in.
struct EventParameter {
    std::string key;
    EventValue value;
};
using EventParameters = std::vector<EventParameter>;

/// The event-analytics reporter: every event becomes one JSON object on its own line of the events
/// file, {"seq", "time", "run", "name", "params"}, appended and flushed at once so that a run that
/// stops loses nothing it reported. Lines of earlier runs stay; "run" tells the runs apart.
class EventReporter {
public:
    /// `clock` gives "time" (real seconds since start); without it "time" is 0.
    EventReporter(std::filesystem::path file, std::string runId, const Time* clock);

    /// Appends the event. If the file cannot be written, the event is kept in memory (up to a limit)
    /// and written with the next event that can be.
    void ReportEvent(std::string_view name, const EventParameters& parameters);

    /// The SDK's location-tracking switch.
    void SetLocationTracking(bool enabled);
    bool LocationTracking() const { return _locationTracking; }
    /// The SDK's scene object woke: the reporter is activated.
    void Activate();
    bool Activated() const { return _activated; }

    const std::filesystem::path& File() const { return _file; }
    const std::string& RunId() const { return _runId; }
    /// Events reported so far in this run.
    std::uint64_t Sequence() const { return _sequence; }
    std::size_t UnwrittenCount() const { return _unwritten.size(); }
    /// Events of this run that are not in the file: still waiting in memory, or dropped past the limit.
    std::uint64_t LostCount() const { return _unwritten.size() + _dropped; }

    /// A fresh identifier for a run: 16 hexadecimal digits.
    static std::string NewRunId();
    /// A value as the log shows it: text as is, booleans as true/false, numbers in shortest form.
    static std::string ValueText(const EventValue& value);

private:
    bool Open();
    void WriteUnwritten();

    std::filesystem::path _file;
    std::string _runId;
    const Time* _clock;
    std::ofstream _out;
    std::vector<std::string> _unwritten;
    std::uint64_t _sequence = 0;
    bool _locationTracking = false;
    bool _activated = false;
    bool _failureLogged = false;
    std::uint64_t _dropped = 0; ///< Events dropped because too many waited unwritten.
};

} // namespace Engine
