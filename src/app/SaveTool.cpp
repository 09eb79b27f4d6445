#include "app/SaveTool.h"

#include "engine/core/CommandLine.h"
#include "engine/core/Paths.h"
#include "game/core/save/SaveFormatter.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"

#include <charconv>
#include <cstdio>
#include <fmt/format.h>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: slingshot save show|set KEY=VALUE...|reset [--data-dir DIR]\n"
    "keys: money, isDirty, unitsLevel, hpLevel, damageLevel, level (counted from 0),\n"
    "      openUnitsCount, experience, isGdrpFirstShow\n";

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "slingshot save: %s\n", message.c_str());
    return status;
}

nlohmann::ordered_json ToJson(const Client::SaveService& state) {
    nlohmann::ordered_json json;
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

bool ParseChange(std::string_view assignment, Change& change, std::string& error) {
    std::size_t eq = assignment.find('=');
    std::string_view key = assignment.substr(0, eq);
    std::string_view text = eq == std::string_view::npos ? "" : assignment.substr(eq + 1);
    auto integer = [&](auto apply) {
        std::int32_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
            error = fmt::format("{}: expected a 32-bit integer, got '{}'", key, text);
            return false;
        }
        change = [apply, value](Client::SaveService& s) { apply(s, value); };
        return true;
    };
    auto boolean = [&](auto apply) {
        if (text != "true" && text != "false") {
            error = fmt::format("{}: expected true or false, got '{}'", key, text);
            return false;
        }
        bool value = text == "true";
        change = [apply, value](Client::SaveService& s) { apply(s, value); };
        return true;
    };
    if (eq == std::string_view::npos) {
        error = fmt::format("expected KEY=VALUE, got '{}'", assignment);
        return false;
    }
    if (key == "money" || key == "amount")
        return integer([](Client::SaveService& s, std::int32_t v) {
            bool isDirty = s.moneyService->isDirty;
            s.moneyService->SetAmount(v);
            s.moneyService->isDirty = isDirty;
        });
    if (key == "isDirty")
        return boolean([](Client::SaveService& s, bool v) { s.moneyService->isDirty = v; });
    if (key == "unitsLevel")
        return integer([](Client::SaveService& s, std::int32_t v) { s.upgradeSaves->unitsLevel = v; });
    if (key == "hpLevel")
        return integer([](Client::SaveService& s, std::int32_t v) { s.upgradeSaves->hpLevel = v; });
    if (key == "damageLevel")
        return integer([](Client::SaveService& s, std::int32_t v) { s.upgradeSaves->damageLevel = v; });
    if (key == "level")
        return integer([](Client::SaveService& s, std::int32_t v) { s.levelSaves->level = v; });
    if (key == "openUnitsCount")
        return integer([](Client::SaveService& s, std::int32_t v) { s.playerSaves->openUnitsCount = v; });
    if (key == "experience")
        return integer([](Client::SaveService& s, std::int32_t v) { s.playerSaves->experience = v; });
    if (key == "isGdrpFirstShow")
        return boolean([](Client::SaveService& s, bool v) { s.netServiceSaves->isGdrpFirstShow = v; });
    error = fmt::format("unknown key '{}'", key);
    return false;
}

enum class ReadStatus { Read, NoFile, Broken };

/// Reads the saved state without the game's repair: a broken file is reported and never deleted.
ReadStatus ReadState(const std::filesystem::path& path, Client::SaveService& state, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return ReadStatus::NoFile;
    std::vector<std::uint8_t> bytes;
    if (!Tavrine::SaveUtility::ReadFile(path, bytes, error))
        return ReadStatus::Broken;
    if (!Tavrine::SaveFormatter::Deserialize(bytes, state, error)) {
        error = fmt::format(
            "{} is broken: {}. The file is left in place: the game deletes it on its next start, or remove "
            "it by hand",
            path.string(), error);
        return ReadStatus::Broken;
    }
    return ReadStatus::Read;
}

} // namespace

int RunSaveTool(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty())
        return Fail(2, std::string("no command\n") + usage);
    std::string_view command = args.front();
    std::vector<std::string_view> options;
    std::vector<Change> changes;
    std::string error;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i].starts_with("--")) {
            options.push_back(args[i]);
            if (i + 1 < args.size())
                options.push_back(args[++i]);
            continue;
        }
        if (command != "set")
            return Fail(2, fmt::format("{} takes no '{}'\n{}", command, args[i], usage));
        if (!ParseChange(args[i], changes.emplace_back(), error))
            return Fail(2, error);
    }
    std::string dataDir;
    Engine::CommandLine commandLine;
    commandLine.Text("--data-dir", dataDir, "DIR", "the persistent data folder");
    if (!commandLine.Parse(options, error))
        return Fail(2, error + "\n" + usage);
    if (command != "show" && command != "set" && command != "reset")
        return Fail(2, fmt::format("unknown command '{}'\n{}", command, usage));
    if (command == "set" && changes.empty())
        return Fail(2, std::string("set needs at least one KEY=VALUE\n") + usage);

    Engine::Paths paths;
    if (!paths.Init(dataDir, {}, error))
        return Fail(1, error);
    Tavrine::SaveUtility utility(paths.PersistentDataPath());
    std::filesystem::path path = utility.GetPath(Client::SaveService::fileName);

    Client::SaveService state;
    ReadStatus status = ReadState(path, state, error);
    if (status == ReadStatus::Broken)
        return Fail(1, error);
    if (command == "show") {
        if (status == ReadStatus::NoFile) {
            std::fprintf(stderr,
                         "slingshot save: no save file at %s; the game starts with this fresh state\n",
                         path.string().c_str());
            state.CreateMissingParts();
        }
        Print(state);
        return 0;
    }
    if (command == "reset")
        state = Client::SaveService{};
    state.CreateMissingParts();
    for (const Change& change : changes)
        change(state);
    if (!state.Save(utility, error))
        return Fail(1, error);
    std::fprintf(stderr, "slingshot save: wrote %s\n", path.string().c_str());
    Print(state);
    return 0;
}
