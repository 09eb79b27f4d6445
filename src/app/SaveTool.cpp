/*
 * Runs the save subcommand: it splits the arguments, turns each KEY=VALUE into a checked closure,
 * and then shows, edits or replaces the saved state. The command line is checked in full before
 * the data folder is locked, so a bad argument changes nothing on disk. A missing file and a
 * broken one are kept apart on the way: the first leads to a fresh state, the second stops
 * everything but reset. The JSON goes to standard output and the messages to standard error, so
 * the output can be piped.
 */
#include "app/SaveTool.h"

#include "engine/core/CommandLine.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Paths.h"
#include "game/core/config/Config.h"
#include "game/core/config/ConfigLoader.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/SaveFormatter.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fmt/format.h>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: slingshot save show|set KEY=VALUE...|reset [--data-dir DIR] [--content-dir DIR]\n"
    "keys: money (0 or more), isDirty, unitsLevel (0 to the configured unitsMaxLevel - 1),\n"
    "      hpLevel and damageLevel (0 to 999), level (counted from 0, to 999999),\n"
    "      openUnitsCount (0 to the number of lock items), experience (0 to 99), isGdrpFirstShow\n";

// Hands the status back after printing, so that a caller can end with one return statement.
int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "slingshot save: %s\n", message.c_str());
    return status;
}

// The ordered JSON type keeps the order of insertion, so the parts and their fields print in the
// order written here.
nlohmann::ordered_json ToJson(const Client::SaveService& state) {
    nlohmann::ordered_json json;
    // The null is stored first, so a part that the state lacks still shows up in the output, as
    // null. For a part that exists, the first key that fill assigns turns the null into an object.
    auto part = [&](const char* name, const auto& pointer, auto&& fill) {
        json[name] = nullptr;
        if (pointer)
            fill(json[name], *pointer);
    };
    part("moneyService", state.moneyService, [](nlohmann::ordered_json& j, const Client::MoneyService& m) {
        j["isDirty"] = m.isDirty;
        j["amount"] = m.Amount();
    });
    part("upgradeSaves", state.upgradeSaves, [](nlohmann::ordered_json& j, const Client::UpgradeSaves& u) {
        j["unitsLevel"] = u.unitsLevel;
        j["hpLevel"] = u.hpLevel;
        j["damageLevel"] = u.damageLevel;
    });
    part("levelSaves", state.levelSaves,
         [](nlohmann::ordered_json& j, const Client::LevelSaves& l) { j["level"] = l.level; });
    part("playerSaves", state.playerSaves, [](nlohmann::ordered_json& j, const Client::PlayerSaves& p) {
        j["openUnitsCount"] = p.openUnitsCount;
        j["experience"] = p.experience;
    });
    part("netServiceSaves", state.netServiceSaves,
         [](nlohmann::ordered_json& j, const Client::NetServiceSaves& n) {
             j["isGdrpFirstShow"] = n.isGdrpFirstShow;
         });
    return json;
}

void Print(const Client::SaveService& state) {
    std::printf("%s\n", ToJson(state).dump(2).c_str());
}

/// One change of `set`, checked before anything is written.
using Change = std::function<void(Client::SaveService&)>;

/// The values a saved field may hold: what the game can use. The unlocks and the items-per-shot
/// upgrade are bounded by the configuration.
struct Ranges {
    std::int32_t unitsLevel;     ///< Highest items-per-shot upgrade level.
    std::int32_t openUnitsCount; ///< Number of slingshot items that can be unlocked.
};

/// The range of an integer field, its name and how to apply a value.
struct IntegerField {
    std::string_view key;
    std::int32_t min, max;
    // A plain function pointer is enough because the functions in the table capture nothing.
    // Copying it into a Change leaves no tie to the table, which is local to ParseChange.
    void (*apply)(Client::SaveService&, std::int32_t);
};

/// The change that `assignment` (KEY=VALUE) asks for, or the error naming the key, the values it takes
/// and the value found.
Engine::Result<Change> ParseChange(std::string_view assignment, const Ranges& ranges) {
    // Only the first equals sign splits. "level=3=4" gives the key level and the text "3=4", which
    // the number check below refuses; "=5" gives an empty key, which ends in the error that lists
    // the keys.
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos)
        return Engine::Error{"", "", "KEY=VALUE", fmt::format("'{}'", assignment)};
    const std::string_view key = assignment.substr(0, eq);
    const std::string_view text = assignment.substr(eq + 1);
    constexpr std::int32_t kMaxUpgrade = 999;
    const IntegerField integers[] = {
        {"money", 0, std::numeric_limits<std::int32_t>::max(),
         [](Client::SaveService& s, std::int32_t v) {
             // The flag is put back after SetAmount, so setting money leaves isDirty as it was and
             // only its own key changes it. This also makes "money=5 isDirty=true" give the same
             // state in either order.
             const bool isDirty = s.moneyService->isDirty;
             s.moneyService->SetAmount(v);
             s.moneyService->isDirty = isDirty;
         }},
        {"unitsLevel", 0, ranges.unitsLevel,
         [](Client::SaveService& s, std::int32_t v) { s.upgradeSaves->unitsLevel = v; }},
        {"hpLevel", 0, kMaxUpgrade,
         [](Client::SaveService& s, std::int32_t v) { s.upgradeSaves->hpLevel = v; }},
        {"damageLevel", 0, kMaxUpgrade,
         [](Client::SaveService& s, std::int32_t v) { s.upgradeSaves->damageLevel = v; }},
        {"level", 0, Client::LevelSavesExtension::maxLevel,
         [](Client::SaveService& s, std::int32_t v) { s.levelSaves->level = v; }},
        {"openUnitsCount", 0, ranges.openUnitsCount,
         [](Client::SaveService& s, std::int32_t v) { s.playerSaves->openUnitsCount = v; }},
        {"experience", 0, 99, [](Client::SaveService& s, std::int32_t v) { s.playerSaves->experience = v; }},
    };
    for (const IntegerField& field : integers) {
        // Also takes amount for money, since show prints the value under that name. The error
        // below repeats the key as it was typed.
        if (key != field.key && !(key == "amount" && field.key == "money"))
            continue;
        // Parsed in 64 bits, so that a number just past the 32-bit range is still read and then
        // compared: money=2147483648 parses and fails against the maximum of 2147483647. A number
        // too large even for 64 bits is reported through ec.
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The parse must use up the whole text: from "12abc" it reads 12 and from "1.5" it reads
        // 1, and both are refused because end stops short. from_chars accepts a minus sign but
        // neither a plus sign nor leading spaces, so "+5" is refused as well.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < field.min ||
            value > field.max)
            return Engine::Error{std::string(key), "",
                                 fmt::format("a whole number from {} to {}", field.min, field.max),
                                 fmt::format("'{}'", text)};
        // Captures the function and the number by value, as field and text are gone or may be gone
        // when the change is applied. The narrowing loses nothing, since the check above kept the
        // value within 32-bit bounds.
        return Change(
            [apply = field.apply, value](Client::SaveService& s) { apply(s, std::int32_t(value)); });
    }
    // Takes just the two lower-case words; "1", "yes" and "True" are errors. The value is worked
    // out here, so the closure has nothing left that can fail.
    auto boolean = [&](void (*apply)(Client::SaveService&, bool)) -> Engine::Result<Change> {
        if (text != "true" && text != "false")
            return Engine::Error{std::string(key), "", "true or false", fmt::format("'{}'", text)};
        const bool value = text == "true";
        return Change([apply, value](Client::SaveService& s) { apply(s, value); });
    };
    if (key == "isDirty")
        return boolean([](Client::SaveService& s, bool v) { s.moneyService->isDirty = v; });
    if (key == "isGdrpFirstShow")
        return boolean([](Client::SaveService& s, bool v) { s.netServiceSaves->isGdrpFirstShow = v; });
    return Engine::Error{"", "",
                         "one of the keys money, isDirty, unitsLevel, hpLevel, damageLevel, level, "
                         "openUnitsCount, experience, isGdrpFirstShow",
                         fmt::format("'{}'", key)};
}

/// The saved state as it is on disk, without the game's repair (none when there is no file), or why the
/// file cannot be read; a broken file is never deleted here.
Engine::Result<std::optional<Client::SaveService>> ReadState(const std::filesystem::path& path) {
    // There are three outcomes to tell apart: an empty optional for no file, a state for a file
    // that was read, and an error for one that was not. A caller tests the result first and the
    // optional inside it second.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::optional<Client::SaveService>();
    Engine::Result<Client::SaveService> read = Tavrine::SaveUtility::Read(path);
    if (!read)
        return read.Err();
    return std::optional(std::move(read).Value());
}

/// Moves a broken save aside as "gs.broken-<UTC time>" so that nothing of it is lost; returns where.
Engine::Result<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
    // The stamp runs from year to second in fixed-width fields, so the names of several files set
    // aside sort by time.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::filesystem::path moved = path;
    // Appending with += extends the file name itself, where /= would add a folder level. The file
    // therefore stays in its folder, and the rename does not cross file systems.
    moved += std::string(".broken-") + stamp;
    // A second file set aside within the same second gets "-2", the next "-3". The check matters
    // because a POSIX rename replaces an existing target without an error, which would lose the
    // earlier file. The name is rebuilt from path each time, so the suffixes do not pile up.
    for (int n = 2; std::filesystem::exists(moved); ++n) {
        moved = path;
        moved += fmt::format(".broken-{}-{}", stamp, n);
    }
    std::error_code ec;
    std::filesystem::rename(path, moved, ec);
    if (ec)
        return Engine::Error{path.string(), "", "a broken file that can be moved aside to " + moved.string(),
                             ec.message()};
    return moved;
}

} // namespace

// Ends with 0 on success, with 1 when the configuration, the paths, the save file or the writing
// fails, and with 2 for a bad argument or a data folder that cannot be locked.
int RunSaveTool(int argc, char** argv) {
    // Needs argc to be at least 1, as the range starts after argv[0]. The views point into argv
    // and copy no text.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty())
        return Fail(2, std::string("no command\n") + usage);
    const std::string_view command = args.front();
    if (command != "show" && command != "set" && command != "reset")
        return Fail(2, fmt::format("unknown command '{}'\n{}", command, usage));
    std::vector<std::string_view> options;
    std::vector<std::string_view> assignments;
    // Separates options from assignments so that both can be mixed in any order: an option is
    // taken together with the word after it, without knowing its name. "set --data-dir X money=5"
    // gives two words for the option parser and one assignment. An option that comes last is
    // passed on alone, and the parser judges it.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i].starts_with("--")) {
            options.push_back(args[i]);
            if (i + 1 < args.size())
                options.push_back(args[++i]);
        } else if (command == "set") {
            assignments.push_back(args[i]);
        } else {
            return Fail(2, fmt::format("{} takes no '{}'\n{}", command, args[i], usage));
        }
    }
    std::string dataDir;
    std::string contentDir = SLINGSHOT_DEFAULT_CONTENT_DIR;
    Engine::CommandLine commandLine;
    commandLine.Text("--data-dir", dataDir, "DIR", "the persistent data folder");
    commandLine.Text("--content-dir", contentDir, "DIR", "the content folder (the ranges of set)");
    std::string error;
    if (Engine::Status parsed = commandLine.Parse(options); !parsed)
        return Fail(2, parsed.Err().Text() + "\n" + usage);
    if (command == "set" && assignments.empty())
        return Fail(2, std::string("set needs at least one KEY=VALUE\n") + usage);
    std::vector<Change> changes;
    // Only set needs the configuration, for its ranges, so show and reset also work when the
    // content folder cannot be loaded.
    if (command == "set") {
        auto loaded = Client::ConfigLoader::Load(contentDir);
        if (!loaded)
            return Fail(1, "the ranges of the fields come from the configuration: " + loaded.Err().Text());
        const Client::Config& config = *loaded;
        // Levels count from 0, so a unitsMaxLevel of 5 allows 0 to 4. The lower bound keeps the
        // range valid for a unitsMaxLevel of 0, where only level 0 is left.
        const Ranges ranges{std::max(config.upgradePopupConfig.unitsMaxLevel - 1, 0),
                            std::int32_t(config.playerExperience.lockItems.size())};
        for (const std::string_view assignment : assignments) {
            Engine::Result<Change> change = ParseChange(assignment, ranges);
            if (!change)
                return Fail(2, change.Err().Text());
            changes.push_back(std::move(change).Value());
        }
    }

    Engine::Paths paths;
    if (Engine::Status ready = paths.Init(dataDir, {}); !ready)
        return Fail(1, ready.Err().Text());
    // Taken before the save file is touched and kept in scope until the return, so that reading,
    // changing and writing fall under one hold. Even show needs it.
    Engine::DataFolderLock lock;
    if (Engine::Status locked = lock.Acquire(paths.PersistentDataPath()); !locked)
        return Fail(2, locked.Err().Text());
    Tavrine::SaveUtility utility(paths.PersistentDataPath());
    const std::filesystem::path path = utility.GetPath(Client::SaveService::fileName);
    // Comes after the lock, so the temporary file cannot belong to another run of this tool that
    // is still writing it.
    if (utility.RemoveLeftover(Client::SaveService::fileName))
        std::fprintf(stderr, "slingshot save: removed the temporary save file that a killed run left\n");

    Engine::Result<std::optional<Client::SaveService>> read = ReadState(path);
    // A broken file stops show and set, which need its content; reset goes on because it throws
    // the content away.
    if (!read && command != "reset")
        return Fail(1, "the save file is broken: " + read.Err().Text() +
                           ". The file is left in place: 'slingshot save reset' moves it aside and writes a "
                           "fresh state; the game deletes it on its next start");
    Client::SaveService state;
    // Checks the result and then the optional: a broken file under reset and a missing file both
    // leave the default state.
    if (read && *read)
        state = std::move(**read);
    if (command == "show") {
        // Without a file, the parts are created in memory just to be printed, and nothing is
        // saved. A file that exists is printed as it stands, with null for a part it lacks.
        if (read && !*read) {
            std::fprintf(stderr,
                         "slingshot save: no save file at %s; the game starts with this fresh state\n",
                         path.string().c_str());
            state.CreateMissingParts();
        }
        Print(state);
        return 0;
    }
    // Only a broken file is moved aside. A readable one is simply replaced by the save below.
    if (command == "reset") {
        if (!read) {
            Engine::Result<std::filesystem::path> moved = MoveAside(path);
            if (!moved)
                return Fail(1, moved.Err().Text());
            std::fprintf(stderr,
                         "slingshot save: the save file is broken: %s\nslingshot save: moved the broken file "
                         "aside to %s\n",
                         read.Err().Text().c_str(), moved->string().c_str());
        }
        state = Client::SaveService{};
    }
    // Has to run before the changes: they dereference the parts without a check, and a file may
    // lack some of them.
    state.CreateMissingParts();
    // Applied in the order given, so the last one wins for a repeated key: "money=1 money=2" saves
    // 2. For reset the list is empty.
    for (const Change& change : changes)
        change(state);
    if (Engine::Status saved = state.Save(utility); !saved)
        return Fail(1, saved.Err().Text());
    std::fprintf(stderr, "slingshot save: wrote %s\n", path.string().c_str());
    // Printed after the save, so standard output carries a state only when it was written.
    Print(state);
    return 0;
}
