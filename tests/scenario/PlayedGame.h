#pragma once

// A fixture that plays the real executable headless and seeded in a folder of its own, driven by a
// script, and reads what it left: snapshots, analytics events, the log and the save.
#include "RunGame.h"
#include "game/core/save/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Scenario {

class PlayedGame : public ::testing::Test {
protected:
    /// Runs the game with `script`, the shipped advertising settings changed by `ads`, after the save
    /// tool's `set` of `saveChanges` (when given), with the game's `options` besides; returns the exit
    /// status.
    int Run(const nlohmann::json& script, const nlohmann::json& ads, double maxSeconds,
            const std::string& saveChanges = "", const std::string& options = "") {
        nlohmann::json settings = Read(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "ads.json");
        settings.merge_patch(ads);
        Write(dir / "ads.json", settings.dump());
        Write(dir / "script.json", script.dump());
        if (!saveChanges.empty()) {
            const Ran set = RunSlingshot(dir, "save set " + saveChanges + " --data-dir data");
            EXPECT_EQ(set.status, 0) << set.output;
        }
        return RunSlingshot(dir, "--headless --seed 7 --data-dir data --ads ads.json --script script.json "
                                 "--max-seconds " +
                                     std::to_string(maxSeconds) + " " + options)
            .status;
    }
    nlohmann::json Snapshot(const std::string& name) { return Read(dir / name); }
    std::vector<nlohmann::json> Events() {
        std::vector<nlohmann::json> events;
        std::ifstream in(dir / "data" / "analytics" / "events.jsonl");
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }
    std::string Log() { return Text(dir / "data" / "logs" / "game.log"); }
    std::string Output() { return Text(dir / "out.txt"); }
    /// The first visible widget called `name`, or null.
    static const nlohmann::json* Widget(const nlohmann::json& snapshot, const std::string& name) {
        for (const auto& w : snapshot["widgets"])
            if (w["name"] == name)
                return &w;
        return nullptr;
    }
    static bool Visible(const nlohmann::json& snapshot, const std::string& widget) {
        return Widget(snapshot, widget) != nullptr;
    }
    /// The text of the visible label `name`; empty when it is not shown.
    static std::string TextOf(const nlohmann::json& snapshot, const std::string& name) {
        const nlohmann::json* w = Widget(snapshot, name);
        return w && w->contains("text") ? (*w)["text"].get<std::string>() : std::string();
    }
    /// The fill of the visible image `name`; -1 when it is not shown or not filled.
    static double Fill(const nlohmann::json& snapshot, const std::string& name) {
        const nlohmann::json* w = Widget(snapshot, name);
        return w && w->contains("fill") ? (*w)["fill"].get<double>() : -1;
    }
    /// The material of the visible widget `name` (null for its own look); "not shown" when hidden.
    static nlohmann::json Material(const nlohmann::json& snapshot, const std::string& name) {
        const nlohmann::json* w = Widget(snapshot, name);
        return w ? (*w)["material"] : nlohmann::json("not shown");
    }
    static std::string Text(const std::filesystem::path& file) { return ReadText(file); }
    static nlohmann::json Read(const std::filesystem::path& file) {
        return nlohmann::json::parse(Text(file));
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }
    std::string Snap(const std::string& name) { return (dir / name).string(); }

    Tavrine::Test::TemporaryFolder folder;
    std::filesystem::path dir = folder.Path();
};

} // namespace Scenario
