/*
 * Matches command line arguments against a list of registered options and writes their values into
 * the caller's variables. The registering methods each store a name, help text and a function that
 * checks and stores one value; Parse finds the option for an argument and runs that function. The
 * functions hold references, so the variables must still exist when Parse runs, and options have
 * to be registered before it.
 */
#include "engine/core/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace Engine {
namespace {

// Accepts text only if strtod uses all of it: "5s" fails because the end stops at the "s". The
// copy supplies the terminating zero that a string_view may lack. Empty text needs its own test,
// as its end would match too; isfinite turns away "inf", "nan" and "1e999".
bool ParseDouble(std::string_view text, double& out) {
    std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

// The whole text must be digits with an optional minus. Empty text and numbers too large for long
// long fail through ec, "12x" through the end pointer.
bool ParseInt(std::string_view text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

void CommandLine::Flag(std::string name, bool& target, std::string help) {
    // The empty value name tells Parse that no value follows, so this function ignores its
    // arguments and cannot fail.
    _options.push_back({std::move(name), "", std::move(help), [&target](std::string_view, std::string&) {
                            target = true;
                            return true;
                        }});
}

void CommandLine::Number(std::string name, double& target, double min, double max, std::string help,
                         std::string valueName) {
    AddNumber(
        std::move(name), std::move(valueName), min, max, std::move(help), [](double v) { return v; },
        [&target](double v) { target = v; });
}

void CommandLine::Number(std::string name, float& target, float min, float max, std::string help,
                         std::string valueName) {
    // The limits are floats: the value is compared as the float it becomes, so that "0.0005" meets a
    // minimum of 0.0005f although the float lies a little above the decimal.
    AddNumber(
        std::move(name), std::move(valueName), min, max, std::move(help),
        [](double v) { return double(float(v)); }, [&target](double v) { target = float(v); });
}

void CommandLine::AddNumber(std::string name, std::string valueName, double min, double max, std::string help,
                            std::function<double(double)> stored, std::function<void(double)> set) {
    // The limits are tested on the stored form of the number, and the target is set only after
    // they pass. With limits 0 and 10, "12" leaves the target alone and reports "a number from 0
    // to 10".
    _options.push_back({std::move(name), std::move(valueName), std::move(help),
                        [stored = std::move(stored), set = std::move(set), min, max](std::string_view value,
                                                                                     std::string& expected) {
                            double v;
                            if (!ParseDouble(value, v) || stored(v) < min || stored(v) > max) {
                                expected = fmt::format("a number from {:g} to {:g}", min, max);
                                return false;
                            }
                            set(stored(v));
                            return true;
                        }});
}

void CommandLine::Integer(std::string name, std::uint32_t& target, std::string help) {
    _options.push_back(
        {std::move(name), "N", std::move(help), [&target](std::string_view value, std::string& expected) {
             // Parsed wider than the target, so that -1 and 4294967296 are seen as out of range
             // instead of wrapping to a valid value.
             long long v;
             if (!ParseInt(value, v) || v < 0 || v > 0xffffffffll) {
                 expected = "a whole number from 0 to 4294967295";
                 return false;
             }
             target = std::uint32_t(v);
             return true;
         }});
}

void CommandLine::Text(std::string name, std::string& target, std::string valueName, std::string help) {
    _options.push_back({std::move(name), std::move(valueName), std::move(help),
                        [&target](std::string_view value, std::string& expected) {
                            // An empty argument, such as a quoted "" in the shell, counts as a
                            // missing value.
                            if (value.empty()) {
                                expected = "a value that is not empty";
                                return false;
                            }
                            target = std::string(value);
                            return true;
                        }});
}

void CommandLine::Size(std::string name, int& width, int& height, std::string help) {
    _options.push_back({std::move(name), "WxH", std::move(help),
                        [&width, &height](std::string_view value, std::string& expected) {
                            expected = "a size like 1280x720, each side from 1 to 16384";
                            // Splits at the first "x": "1280x720" gives "1280" and "720". A second
                            // "x" stays in the right half, where ParseInt refuses it. Both sides
                            // are checked before either target changes.
                            std::size_t x = value.find('x');
                            long long w, h;
                            if (x == std::string_view::npos || !ParseInt(value.substr(0, x), w) ||
                                !ParseInt(value.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                                return false;
                            width = int(w);
                            height = int(h);
                            return true;
                        }});
}

// Stops at the first problem; options before it have already written their targets.
Status CommandLine::Parse(const std::vector<std::string_view>& args) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        const Option* option = Find(arg);
        if (!option)
            return Error{std::string(arg), "", "a known option", ""};
        std::string_view value;
        if (!option->valueName.empty()) {
            // "--scene --max-seconds 1" lacks the scene's name; it does not name a scene "--max-seconds".
            if (i + 1 >= args.size())
                return Error{option->name, "", "a value, " + option->valueName, "the end of the line"};
            // Only a registered name counts as an option here, so a value such as "-5" still
            // reaches the option's own check.
            if (Find(args[i + 1]))
                return Error{option->name, "", "a value, " + option->valueName,
                             "the option " + std::string(args[i + 1])};
            // Steps over the value, so the loop goes on with the argument after it.
            value = args[++i];
        }
        std::string expected;
        if (!option->apply(value, expected))
            return Error{option->name, "", expected, fmt::format("'{}'", value)};
    }
    return {};
}

// The first option with the name wins if it was registered twice. The pointer goes into _options,
// so adding an option can invalidate it.
const CommandLine::Option* CommandLine::Find(std::string_view name) const {
    for (const Option& o : _options)
        if (name == o.name)
            return &o;
    return nullptr;
}

std::string CommandLine::Usage() const {
    std::string usage;
    for (const Option& o : _options) {
        std::string left = o.valueName.empty() ? o.name : o.name + " " + o.valueName;
        // Pads the left column to 28 characters; a longer one is not cut but pushes its help text
        // to the right.
        usage += fmt::format("  {:<28} {}\n", left, o.help);
    }
    return usage;
}

} // namespace Engine
