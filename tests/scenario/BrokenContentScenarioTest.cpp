// Broken content is refused the same way by the content check and by the game's start, and the save is
// untouched.
#include "RunGame.h"
#include "game/core/save/TemporaryFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// One fault planted in a copy of the shipped content: `from` replaced by `to` in `file` (all of it when
/// `from` is empty; the file removed when `to` is empty too), and what the refusal must name.
struct Fault {
    // Appears in failure messages alone; it has no part in planting the fault.
    std::string name;
    std::string file;
    std::string from;
    std::string to;
    // These parts must all stand together on exactly one line of the output, so they should be
    // chosen to tell that refusal from other lines.
    std::vector<std::string> named;
};

// Returns void because the ASSERT macros need it. A failed one leaves this function but not the
// test that called it, which goes on to its next statement.
void Plant(const fs::path& content, const Fault& fault) {
    const fs::path file = content / fault.file;
    // Removal has to be ruled out first: past this point an empty `from` means that `to` becomes
    // the whole file.
    if (fault.from.empty() && fault.to.empty()) {
        ASSERT_TRUE(fs::remove(file)) << file;
        return;
    }
    std::string text = fault.to;
    if (!fault.from.empty()) {
        text = Scenario::ReadText(file);
        // Finds the first match and changes that one alone: "size" in ui/Level.json becomes "sise"
        // in one place however often it occurs. A text no longer in the content fails here, so a
        // stale row cannot pass as a planted fault.
        const std::size_t at = text.find(fault.from);
        ASSERT_NE(at, std::string::npos) << fault.name << ": " << fault.from << " not in " << file;
        text.replace(at, fault.from.size(), fault.to);
    }
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the program is started.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

/// The lines of `output` that hold every one of `parts`.
int LinesNaming(const std::string& output, const std::vector<std::string>& parts) {
    // Counts lines and not matches: a line with all the parts adds 1 even if a part occurs in it
    // twice, and parts spread over two lines add nothing. An empty `parts` would count every line.
    std::istringstream lines(output);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += std::all_of(parts.begin(), parts.end(),
                             [&](const std::string& part) { return line.find(part) != std::string::npos; });
    return count;
}

// Deeply(2) gives "[[]]". The brackets balance, so the text is well-formed JSON and its depth is
// the one thing to refuse.
std::string Deeply(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// For each fault, a fresh copy of the content is broken, a save is written, and then the check and
// the game run in turn over the same folder. Both must fail, say the fault once and leave the
// save's bytes as they were.
TEST(BrokenContentScenarioTest, TheCheckAndTheGameRefuseEachFaultNamingItAndTheSaveStays) {
    // Each row must break one thing and leave the rest readable. 1e999 is valid JSON but beyond a
    // double, whose largest value is about 1.8e308. The empty layout is written as a space,
    // because an empty `to` would remove the file. The missing template is expected under
    // config.json and characterPrefab, the place that refers to it, and not under its own path.
    const Fault faults[] = {
        {"number out of range",
         "config.json",
         "\"costLevel1\": 40",
         "\"costLevel1\": 1e999",
         {"config.json", "costLevel1", "1e999"}},
        {"nesting too deep",
         "config.json",
         "\"stoneMask\": [10, 11]",
         "\"stoneMask\": " + Deeply(200),
         {"config.json", "stoneMask"}},
        {"unknown material member",
         "render/materials.json",
         "\"team_player\": {\"color\"",
         "\"team_player\": {\"colour\"",
         {"materials.json", "team_player", "colour"}},
        {"unknown layout member", "ui/Level.json", "\"size\"", "\"sise\"", {"Level.json", "sise"}},
        {"empty layout", "ui/Level.json", "", " ", {"Level.json"}},
        {"unknown sprite in a layout",
         "ui/Level.json",
         "\"sprite\": \"panel\"",
         "\"sprite\": \"no_such_sprite\"",
         {"Level.json", "sprite", "no_such_sprite"}},
        {"missing character template",
         "templates/characters/Knight.json",
         "",
         "",
         {"config.json", "characterPrefab", "Knight"}},
        {"negative price",
         "config.json",
         "\"costLevel1\": 40",
         "\"costLevel1\": -40",
         {"config.json", "costLevel1", "-40"}},
        {"a soldier's arrow naming no template",
         "templates/characters/EnemyArcher.json",
         "\"prefab\": \"Arrow\"",
         "\"prefab\": \"ArcherArrow\"",
         {"EnemyArcher.json", "projectile", "prefab", "ArcherArrow"}},
        {"empty availableItems",
         "config.json",
         "\"availableItems\": [\"Swordsman\", \"Archer\"]",
         "\"availableItems\": []",
         {"config.json", "availableItems"}},
        {"no active wave point",
         "scenes/Level01.json",
         "\"type\": \"EnemyWavePoint\",",
         "\"type\": \"EnemyWavePoint\", \"isActive\": false,",
         {"Level01.json", "enemyWavePoints", "active wave point"}},
        {"unknown material in a scene",
         "scenes/Level01.json",
         "\"material\": \"rock\"",
         "\"material\": \"chrome\"",
         {"Level01.json", "renderer/material", "Rock0", "chrome"}},
        {"a widget the game listens for missing",
         "ui/Level.json",
         "\"name\": \"lobby.start\"",
         "\"name\": \"lobby.begin\"",
         {"Level.json", "lobby.start"}},
        {"a canvas naming a widget the layout lacks",
         "scenes/Level01.json",
         "\"winScreen\": \"win\"",
         "\"winScreen\": \"victory\"",
         {"Level01.json", "winScreen", "victory"}},
    };
    // The time limit ends a game that starts in spite of the fault, so the test reports a wrong
    // exit status and does not hang.
    const std::string runs[] = {
        "content check --content-dir content",
        "--headless --content-dir content --data-dir data --max-seconds 2",
    };
    for (const Fault& fault : faults) {
        Tavrine::Test::TemporaryFolder folder;
        fs::copy(SLINGSHOT_CONTENT_DIR, folder.Path() / "content", fs::copy_options::recursive);
        Plant(folder.Path() / "content", fault);
        const Scenario::Ran saved = Scenario::RunSlingshot(folder.Path(), "save set money=5 --data-dir data");
        ASSERT_EQ(saved.status, 0) << saved.output;
        const fs::path save = folder.Path() / "data" / "TavrineSaves" / "gs";
        // Read before either run and required to hold something: two empty texts would compare
        // equal and prove nothing about the save.
        const std::string before = Scenario::ReadText(save);
        ASSERT_FALSE(before.empty());
        for (const std::string& run : runs) {
            const Scenario::Ran ran = Scenario::RunSlingshot(folder.Path(), run);
            EXPECT_NE(ran.status, 0) << fault.name << " / " << run << "\n" << ran.output;
            // Looks for the parts one by one, so that a failure tells which is missing; the line
            // count after it could not say.
            for (const std::string& part : fault.named)
                EXPECT_NE(ran.output.find(part), std::string::npos)
                    << fault.name << " / " << run << ": expected '" << part << "' in\n"
                    << ran.output;
            EXPECT_EQ(LinesNaming(ran.output, fault.named), 1)
                << fault.name << " / " << run << ": said once\n"
                << ran.output;
            EXPECT_EQ(Scenario::ReadText(save), before) << fault.name << " / " << run;
        }
    }
}

// The counterpart of the faults above: a null entry among the wave points is reported, yet both
// commands still exit with 0.
TEST(BrokenContentScenarioTest, AnEmptyWavePointEntryIsAWarningOfTheCheckAndTheGameSkipsIt) {
    Tavrine::Test::TemporaryFolder folder;
    fs::copy(SLINGSHOT_CONTENT_DIR, folder.Path() / "content", fs::copy_options::recursive);
    // Puts null straight after Point1. The warning's path ends in /2, counted from 0, so Point1 is
    // entry 1 and the null is the third. `named` stays empty as Plant does not read it.
    Plant(folder.Path() / "content", {"null wave point",
                                      "scenes/Level02.json",
                                      "\"WavePoints/Point1\"",
                                      "\"WavePoints/Point1\", null",
                                      {}});
    const Scenario::Ran checked =
        Scenario::RunSlingshot(folder.Path(), "content check --content-dir content");
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find(
                  "slingshot content: WARNING: content/scenes/Level02.json: at "
                  "/objects/0/behaviours/0/enemyWavePoints/2: SceneData.enemyWavePoints[] Null element"),
              std::string::npos)
        << checked.output;
    EXPECT_NE(checked.output.find("ok with 1 warning"), std::string::npos) << checked.output;
    const Scenario::Ran played = Scenario::RunSlingshot(
        folder.Path(), "--headless --content-dir content --data-dir data --max-seconds 1");
    EXPECT_EQ(played.status, 0) << played.output;
}

} // namespace
