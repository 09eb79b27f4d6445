/*
 * Turns each reported event into one JSON line and appends it to a file, with a queue in memory
 * between the two. ReportEvent puts the line at the back of the queue, then calls Open and, if
 * that succeeds, WriteUnwritten, which empties the queue from the front, so new events never
 * overtake waiting ones. After a failed open or write, nothing retries until the next ReportEvent
 * call.
 */
#include "engine/analytics/EventReporter.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>

namespace Engine {
namespace {

constexpr std::size_t maxUnwritten = 10000;

/// The float in its shortest decimal form, so that 1.1f is written 1.1 and not 1.100000023841858.
double ShortestDouble(float value) {
    return std::stod(fmt::format("{}", value));
}

nlohmann::ordered_json ToJson(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            // JSON has no NaN or infinity, so a non-finite float becomes null.
            if constexpr (std::is_same_v<T, float>)
                return std::isfinite(v) ? nlohmann::ordered_json(ShortestDouble(v))
                                        : nlohmann::ordered_json();
            else
                return v;
        },
        value);
}

/// True when the file exists, is not empty and its last byte is not a line break: a run that was
/// killed in the middle of a line left it so.
bool EndsInsideALine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0)
        return false;
    in.seekg(-1, std::ios::end);
    char last = 0;
    in.get(last);
    return last != '\n';
}

} // namespace

EventReporter::EventReporter(std::filesystem::path file, std::string runId, const Time* clock)
    : _file(std::move(file)), _runId(std::move(runId)), _clock(clock) {}

std::string EventReporter::NewRunId() {
    std::random_device device;
    std::uint64_t high = device(), low = device();
    return fmt::format("{:016x}", (high << 32) ^ low);
}

std::string EventReporter::ValueText(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return fmt::format("{}", v);
        },
        value);
}

void EventReporter::SetLocationTracking(bool enabled) {
    _locationTracking = enabled;
    Log::Info("Analytics: location tracking {}", enabled ? "on" : "off");
}

void EventReporter::Activate() {
    if (_activated)
        return;
    _activated = true;
    Log::Info("Analytics: event reporter activated, writing to {}", _file.string());
}

bool EventReporter::Open() {
    if (_out.is_open())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    // Checked before opening for append, and again at each reopening, so that a partial line left
    // by a failed write also gets its line break; otherwise the next event would be glued to it.
    bool repairLine = EndsInsideALine(_file);
    _out.open(_file, std::ios::app | std::ios::binary);
    if (!_out.is_open()) {
        if (!_failureLogged)
            Log::Error(
                "Analytics: cannot open the events file {}: {}; events are kept until it can be written",
                _file.string(), ec ? ec.message() : std::strerror(errno));
        _failureLogged = true;
        return false;
    }
    _failureLogged = false;
    if (repairLine)
        _out << '\n';
    return true;
}

void EventReporter::WriteUnwritten() {
    std::size_t written = 0;
    for (; written < _unwritten.size(); ++written) {
        _out << _unwritten[written] << '\n';
        // Flushing after each line makes the stream's state tell whether this very line went out,
        // so `written` counts only lines that did.
        _out.flush();
        if (!_out) {
            Log::Error(
                "Analytics: writing the events file {} failed; events are kept until it can be written",
                _file.string());
            // Closing makes the next Open open the file afresh, and clear drops the error flags of
            // the failed write.
            _out.close();
            _out.clear();
            break;
        }
    }
    // With three lines waiting and the second failing, `written` is 1: the first is removed, the
    // other two stay in order.
    _unwritten.erase(_unwritten.begin(), _unwritten.begin() + static_cast<std::ptrdiff_t>(written));
}

void EventReporter::ReportEvent(std::string_view name, const EventParameters& parameters) {
    nlohmann::ordered_json line;
    // Counted before anything can fail, so a dropped event leaves a gap in the file's numbers.
    line["seq"] = ++_sequence;
    // Rounded to milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
    line["time"] = _clock ? std::round(_clock->realtimeSinceStartup * 1000.0) / 1000.0 : 0.0;
    line["run"] = _runId;
    line["name"] = std::string(name);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A key given twice keeps its first place but takes the last value.
    for (const EventParameter& parameter : parameters)
        params[parameter.key] = ToJson(parameter.value);
    line["params"] = std::move(params);
    if (_unwritten.size() >= maxUnwritten) {
        Log::Error("Analytics: {} events could not be written to {}; the oldest is dropped", maxUnwritten,
                   _file.string());
        _unwritten.erase(_unwritten.begin());
        ++_dropped;
    }
    // JSON escapes line breaks inside strings, so an event stays on one line; `replace` swaps
    // invalid UTF-8 for the replacement character where the default handler would throw.
    _unwritten.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (Open())
        WriteUnwritten();
}

} // namespace Engine
