// Saved values that the game cannot use as they are (written by another tool): the game plays the
// nearest values it knows and leaves the stored ones alone. A save it cannot read is named with the
// place of its fault, and the game starts fresh.
#include "RunGame.h"
#include "engine/json/ContentFaults.h"
#include "game/core/save/SaveFormatter.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/core/save/TemporaryFolder.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(SaveScenarioTest, ALevelOutsideItsRangePlaysAsTheNearestAndStaysStored) {
    struct Case {
        std::int32_t level;
        const char* shown;
    };
    // The stored level counts from zero while the label counts from one: -1 is raised to 0 and
    // shows as LEVEL 1. INT_MAX is brought down to the level labelled 1000000.
    for (const Case& c : {Case{INT_MAX, "LEVEL 1000000"}, Case{-1, "LEVEL 1"}}) {
        Tavrine::Test::TemporaryFolder folder;
        {
            // The block ends the writer's life before the game opens the same data folder.
            Tavrine::SaveUtility writer(folder.Path() / "data");
            Client::SaveService save = Client::SaveService::Load(writer);
            save.levelSaves->level = c.level;
            ASSERT_TRUE(Engine::Testing::Loaded(save.Save(writer)));
        }
        // The snapshot path is relative, and the run changes into the folder first, so the file
        // lands beside the script. The run's limit of 1.6 s leaves just enough time after the
        // snapshot at 1.5 s.
        std::ofstream(folder.Path() / "script.json") << R"([{"at": 1.5, "snapshot": "lobby.json"}])";
        const Scenario::Ran ran = Scenario::RunSlingshot(
            folder.Path(), "--headless --data-dir data --script script.json --max-seconds 1.6");
        ASSERT_EQ(ran.status, 0) << ran.output;
        const nlohmann::json lobby = nlohmann::json::parse(Scenario::ReadText(folder.Path() / "lobby.json"));
        // Stays empty when the label is not among the widgets, which then fails the comparison
        // below.
        std::string text;
        for (const auto& widget : lobby["widgets"])
            if (widget["name"] == "lobby.level")
                text = widget["text"];
        EXPECT_EQ(text, c.shown);
        // A second load from disk after the game has exited shows that the nearest value was used
        // for play without being written back.
        Tavrine::SaveUtility reader(folder.Path() / "data");
        const Client::SaveService saved = Client::SaveService::Load(reader);
        EXPECT_EQ(saved.levelSaves->level, c.level) << "the stored value stays";
    }
}

TEST(SaveScenarioTest, ABrokenSaveIsNamedWithThePlaceOfItsFaultAndTheGameStartsFresh) {
    Client::SaveService rich;
    rich.CreateMissingParts();
    rich.moneyService->SetAmount(900);
    const std::vector<std::uint8_t> valid = Tavrine::SaveFormatter::Serialize(rich);
    // Only one letter of the root class name changes: index 7 is the S after "Client.", which
    // gives Client.XaveService. The length stays the same, so all later bytes keep their place and
    // the name is the sole difference from a readable save.
    std::vector<std::uint8_t> otherRoot = valid;
    const std::string_view root = "Client.SaveService";
    const auto name = std::search(otherRoot.begin(), otherRoot.end(), root.begin(), root.end());
    ASSERT_NE(name, otherRoot.end());
    name[7] = 'X';
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string cause; ///< What the log says after the file's path.
    };
    // Each case breaks the stream at a different depth. For "junk" the first byte is already
    // wrong: 'j' is 106, the record type the message reports. The cut keeps the first 40 bytes, so
    // reading starts well and then runs out; its expected text is just the end of the message. The
    // last case is well formed but has the wrong root.
    const Case cases[] = {
        {"text",
         {'j', 'u', 'n', 'k'},
         "at byte 0: expected a stream that starts with a serialization header (found record type 106)"},
        {"cut short", {valid.begin(), valid.begin() + 40}, "bytes left)"},
        {"another root class", otherRoot,
         "at the root object: expected a Client.SaveService (found a Client.XaveService)"},
    };
    for (const Case& c : cases) {
        Tavrine::Test::TemporaryFolder folder;
        const std::filesystem::path save = folder.Path() / "data" / "TavrineSaves" / "gs";
        std::filesystem::create_directories(save.parent_path());
        std::ofstream(save, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        const Scenario::Ran ran =
            Scenario::RunSlingshot(folder.Path(), "--headless --data-dir data --max-seconds 0.5");
        EXPECT_EQ(ran.status, 0) << c.what << "\n" << ran.output;
        const std::string log = Scenario::ReadText(folder.Path() / "data" / "logs" / "game.log");
        // The newline in the searched text makes the log line end right after the name, and the
        // count of one rules out a repeated report.
        EXPECT_EQ(Scenario::Occurrences(log, "[error] SaveUtility: ErrorLoad gs\n"), 1u) << c.what << "\n"
                                                                                         << log;
        const std::string warning = "[warning] SaveUtility: " + save.string() + ": ";
        const std::size_t at = log.find(warning);
        // This must hold before the substring is taken, because the start of the cause is computed
        // from the position found.
        ASSERT_NE(at, std::string::npos) << c.what << "\n" << log;
        // Takes what lies between the path's colon and the end of that line, so a match in another
        // log line cannot satisfy the check.
        const std::string cause = log.substr(at + warning.size(), log.find('\n', at) - at - warning.size());
        EXPECT_NE(cause.find(c.cause), std::string::npos) << c.what << ": " << cause;
        EXPECT_FALSE(std::filesystem::exists(save)) << c.what << ": deleted, the game plays a fresh state";
    }
}

} // namespace
