/*
 * Checks the config records and the loader that fills them from JSON. The defaults come first,
 * since the loader leaves a record's own value wherever the file is silent. MinimalDocument is the
 * accepted base: a test changes one place in it, turns it back into text and parses that, so an
 * error can be tied to that change. The last tests read single records without ConfigLoader, then
 * load the real content folder and check that its parts agree with each other.
 */
#include "game/core/config/ConfigLoader.h"

#include "engine/json/ContentFaults.h"
#include "game/core/config/CameraConfig.h"
#include "game/core/config/CharacterProjectileConfig.h"
#include "game/core/config/ConfigRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace Client {
namespace {

using nlohmann::json;

// A file that omits a member gets these values, so changing a default changes what such files
// mean. The error table below relies on them too: a coinsMin of 40 on its own is refused because
// coinsMax is still 29.
TEST(ConfigRecordsTest, FreshRecordsHaveTheirDefaults) {
    Config config;
    EXPECT_EQ(config.arrowHitScale, glm::vec3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(config.playerControllType, PlayerControllType::A);
    CameraConfig camera;
    EXPECT_EQ(camera.sensitivity, 3.0f);
    EXPECT_EQ(camera.smoothModifier, 4.0f);
    EXPECT_EQ(camera.maxAngleHorizontal, 60.0f);
    EXPECT_EQ(camera.maxAngleVertical, 60.0f);
    EXPECT_EQ(config.upgradePopupConfig.unitsMaxLevel, 6);
    EXPECT_EQ(config.upgradePopupConfig.minLevelForShow, 1);
    EXPECT_EQ(config.wavePointSharedConfig.getWaveUnitsCountConfig.methodBConfig.termMin, 0);
    EXPECT_EQ(config.wavePointSharedConfig.getWaveUnitsCountConfig.methodBConfig.termMax, 5);
    EXPECT_EQ(config.characters.ragdollLieDownDuration, 0.8f);
    EXPECT_EQ(config.winReward.coinsMin, 20);
    EXPECT_EQ(config.winReward.coinsMax, 29);
    EXPECT_EQ(CharacterProjectileConfig{}.damage, 10);
    EXPECT_EQ(PlayerLockItemConfig{}.textForWinScreen, "None");

    // The setter stops at zero instead of storing a negative: -4 gives 0, while 3 is kept. The
    // loader test further down expects the same of a -2 read from JSON.
    WavePointSharedConfig::MethodAConfig methodA;
    methodA.SetUnitsLevelMinuend(-4);
    EXPECT_EQ(methodA.unitsLevelMinuend, 0);
    methodA.SetUnitsLevelMinuend(3);
    EXPECT_EQ(methodA.unitsLevelMinuend, 3);
}

TEST(ConfigRecordsTest, AWinRewardIsDrawnFromItsWholeRangeBothEndsIncluded) {
    // The ranges hold ten, two and one value. The last shows that equal ends are legal and yield
    // that one value.
    const WinRewardConfig ranges[] = {{20, 29}, {0, 1}, {37, 37}};
    for (const WinRewardConfig& range : ranges) {
        // Each range starts a new generator from the same seed, so its draws do not depend on the
        // ranges before it. The 400 draws are plenty for the widest range, which has ten values.
        Engine::Random random(5);
        std::set<std::int32_t> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(range.Draw(random));
        // The set is sorted, so its first and last members are the lowest and highest draws. Once
        // both ends are right, a size of 29 - 20 + 1 = 10 proves that no value between them was
        // skipped.
        EXPECT_EQ(*seen.begin(), range.coinsMin) << range.coinsMin << " to " << range.coinsMax;
        EXPECT_EQ(*seen.rbegin(), range.coinsMax) << range.coinsMin << " to " << range.coinsMax;
        EXPECT_EQ(seen.size(), std::size_t(range.coinsMax - range.coinsMin + 1)) << "every value in between";
    }
}

/// The smallest file the game accepts.
json MinimalDocument() {
    // Tests reach into this document by path, as in /config/playerExperience/lockItems/0, so its
    // shape matters to them. Lock items are named by their key under playerLockItems, a Unit needs
    // a characterPrefab, a group needs two sprites and a level, and selfLayer and enemyMask hold
    // one entry for each of the two teams. Sections with defaults, such as winReward, are absent.
    return json::parse(R"({
        "playerLockItems": { "Stone": { "type": "Stone" }, "Knight": { "type": "Unit", "characterPrefab": "Knight" } },
        "config": {
            "selfLayer": [11, 12],
            "enemyMask": [[12], [11]],
            "level": { "levels": ["Level01"] },
            "playerExperience": { "lockItems": ["Stone"], "experiencePerLevel": [{ "level": 0, "experience": 50 }] },
            "levelGroupConfig": { "cellBossIcon": "boss", "cellMarkIcon": "mark",
                                  "groups": [{ "sprites": ["icon", "icon2"], "levels": ["Level01"] }] }
        }
    })");
}

Engine::Result<Config> Parse(const json& document) {
    // The document goes back to text because the loader takes text; "config.json" is the name its
    // errors carry.
    return ConfigLoader::Parse(document.dump(), "config.json");
}

TEST(ConfigLoaderTest, AbsentFieldsKeepTheirDefaultsAndANegativeMinuendBecomesZero) {
    json document = MinimalDocument();
    document["config"]["wavePointSharedConfig"] =
        json::parse(R"({"getWaveUnitsCountConfig": {"methodAConfig": {"unitsLevelMinuend": -2}}})");
    auto loaded = Parse(document);
    ASSERT_TRUE(Engine::Testing::Loaded(loaded));
    const Config& config = *loaded;
    EXPECT_EQ(config.arrowHitScale, glm::vec3(2.0f));
    EXPECT_EQ(config.upgradePopupConfig.unitsMaxLevel, 6);
    EXPECT_EQ(config.playerExperience.lockItems.front()->textForWinScreen, "None");
    // The file lists layers for each team, and the loader folds each list into a bit mask: [[12],
    // [11]] becomes 1 << 12 = 4096 for the first team and 1 << 11 = 2048 for the second.
    EXPECT_EQ(config.enemyMask, (std::vector<std::uint32_t>{1u << 12, 1u << 11}));
    EXPECT_EQ(config.wavePointSharedConfig.getWaveUnitsCountConfig.methodAConfig.unitsLevelMinuend, 0);
}

TEST(ConfigLoaderTest, ErrorsNameTheFileThePathWhatWasExpectedAndTheValueFound) {
    struct Change {
        const char* pointer; ///< Where the document is changed.
        json value;          ///< The new value; null removes the member.
        // Holds the text to parse, the place, what was expected and, in some rows, the value
        // found. The text stays empty in the table and is set once the changed document has been
        // dumped.
        Engine::Testing::ContentFault fault;
    };
    // The place an error names depends on what the file holds. A coinsMin of 30 with a coinsMax of
    // 25 is reported at coinsMax, but a coinsMin of 40 alone is reported at winReward, because the
    // 29 it clashes with is a default and has no path in the file. A missing "level" is likewise
    // reported at its parent, /config. Misspelt members are refused, so ragdolLieDownDuration is
    // an error and does not quietly leave the default in force.
    const std::vector<Change> changes = {
        {"/config/level/levels",
         json::array(),
         {"", "/config/level/levels", "at least one level scene name", "[]"}},
        {"/config/levelGroupConfig/groups/0/levels",
         json::array(),
         {"", "/config/levelGroupConfig/groups", "groups holding at least one level"}},
        {"/config/selfLayer", {11}, {"", "/config/selfLayer", "one layer for each team"}},
        {"/config/selfLayer/1", 32, {"", "/config/selfLayer/1", "an integer from 0 to 31", "32"}},
        {"/config/enemyMask", {{12}}, {"", "/config/enemyMask", "one layer list for each team"}},
        {"/config/playerExperience/experiencePerLevel",
         json::array(),
         {"", "/config/playerExperience/experiencePerLevel", "at least one row"}},
        {"/config/playerExperience/experiencePerLevel/0/experience",
         0,
         {"", "/config/playerExperience/experiencePerLevel/0/experience", "a value of at least 1", "0"}},
        {"/config/playerExperience/lockItems",
         json::array(),
         {"", "/config/playerExperience/lockItems", "at least one lock item"}},
        {"/config/playerExperience/lockItems/0",
         "Catapult",
         {"", "/config/playerExperience/lockItems/0", "the name of an entry of /playerLockItems",
          "\"Catapult\""}},
        {"/config/playerControllType", "C", {"", "/config/playerControllType", "one of A, B", "\"C\""}},
        {"/playerLockItems/Stone/type",
         "Rock",
         {"", "/playerLockItems/Stone/type", "one of Unit, Arrow, Stone"}},
        {"/playerLockItems/Knight/characterPrefab",
         nullptr,
         {"", "/playerLockItems/Knight", "a \"characterPrefab\" naming the character template"}},
        {"/config/upgrade",
         json::parse(R"({"hp": {"multiplier": 2.5}})"),
         {"", "/config/upgrade/hp/multiplier", "an integer", "2.5"}},
        {"/config/upgrade",
         json::parse(R"({"units": {"cost": {"costLevel1": 3000000000}}})"),
         {"", "/config/upgrade/units/cost/costLevel1", "an integer that fits 32 bits"}},
        {"/config/upgrade",
         json::parse(R"({"units": {"cost": {"costLevel2": -100}}})"),
         {"", "/config/upgrade/units/cost/costLevel2", "a value of at least 0", "-100"}},
        {"/config/upgradePopupConfig",
         json::parse(R"({"unitsMaxLevel": -6})"),
         {"", "/config/upgradePopupConfig/unitsMaxLevel", "a value of at least 1", "-6"}},
        {"/config/wavePointSharedConfig",
         json::parse(R"({"getWaveUnitsCountConfig": {"methodBConfig": {"termMin": 4, "termMax": 2}}})"),
         {"", "/config/wavePointSharedConfig/getWaveUnitsCountConfig/methodBConfig/termMax",
          "a value of at least 4"}},
        {"/config/winReward",
         json::parse(R"({"coinsMin": -1})"),
         {"", "/config/winReward/coinsMin", "a value of at least 0", "-1"}},
        {"/config/winReward",
         json::parse(R"({"coinsMin": 30, "coinsMax": 25})"),
         {"", "/config/winReward/coinsMax", "a \"coinsMax\" of at least \"coinsMin\" (30)", "25"}},
        {"/config/winReward",
         json::parse(R"({"coinsMin": 40})"),
         {"", "/config/winReward", "a \"coinsMax\" of at least \"coinsMin\" (40)", "29"}},
        {"/config/winReward",
         json::parse(R"({"coinsMax": 100001})"),
         {"", "/config/winReward/coinsMax", "a value of at most 100000", "100001"}},
        {"/config/winReward",
         json::parse(R"({"coins": 25})"),
         {"", "/config/winReward/coins", "a known member"}},
        {"/config/characters",
         json::parse(R"({"ragdolLieDownDuration": 1})"),
         {"", "/config/characters/ragdolLieDownDuration", "a known member", "\"ragdolLieDownDuration\""}},
        {"/config/characters",
         json::parse(R"({"ragdollLieDownDuration": "1e999 unquoted"})"),
         {"", "/config/characters/ragdollLieDownDuration", "a number within the range", "1e999"}},
        {"/config/levelGroupConfig/passedColor",
         {1, 0.5, 2, 1},
         {"", "/config/levelGroupConfig/passedColor/2", "a number from 0 to 1", "2"}},
        {"/config/arrowHitScale", {1, 2}, {"", "/config/arrowHitScale", "an array of 3 numbers", "[1,2]"}},
        {"/config/enemy", "yes", {"", "/config/enemy", "an object", "\"yes\""}},
        {"/config/playerExperience/experiencePerLevel/1",
         json::parse(R"({"level": 0, "experience": 5})"),
         {"", "/config/playerExperience/experiencePerLevel/1", "a \"level\" above 0"}},
        {"/config/level", nullptr, {"", "/config", "a member \"level\"", "none"}},
        {"/config/levelGroupConfig/groups/0/sprites",
         {"icon"},
         {"", "/config/levelGroupConfig/groups/0/sprites", "the names of at least two sprites"}},
        {"/config/levelGroupConfig/cellMarkIcon",
         "",
         {"", "/config/levelGroupConfig/cellMarkIcon", "the name of the sprite"}},
        {"/config/specialUnitButtonConfig",
         json::parse(R"({"list": []})"),
         {"", "/config/specialUnitButtonConfig/list", "at least one entry"}},
        {"/config/specialUnitButtonConfig",
         json::parse(R"({"list": [{"level": 1, "availableItems": []}]})"),
         {"", "/config/specialUnitButtonConfig/list/0/availableItems", "at least one lock item"}},
        {"/config/specialUnitButtonConfig",
         json::parse(R"({"list": [{"level": 1, "availableItems": ["Ghost"]}]})"),
         {"", "/config/specialUnitButtonConfig/list/0/availableItems/0", "the name of an entry",
          "\"Ghost\""}},
    };
    std::vector<std::string> texts;
    for (const Change& c : changes) {
        json document = MinimalDocument();
        json::json_pointer pointer(c.pointer);
        // To remove /config/level, the pointer is split into its parent /config and the key
        // "level", which is then erased. In the other case assignment also creates what is absent:
        // index 1 of experiencePerLevel becomes a second row, whose level 0 is not above the level
        // 0 of the first.
        if (c.value.is_null())
            document[pointer.parent_pointer()].erase(pointer.back());
        else
            document[pointer] = c.value;
        // For the row with the 1e999 marker, the search below includes both quotes, so that a bare
        // number is left in the text and not a string.
        texts.push_back(document.dump());
        // JSON text can hold a number that no parsed document can: write it in by hand.
        if (auto at = texts.back().find("\"1e999 unquoted\""); at != std::string::npos)
            texts.back().replace(at, std::string("\"1e999 unquoted\"").size(), "1e999");
    }
    // Pointers into texts are taken in a second loop, after the vector has stopped growing: a
    // push_back may move the strings, and the characters of short ones move with them. texts must
    // also outlive the ExpectFaults call.
    std::vector<Engine::Testing::ContentFault> faults;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        faults.push_back(changes[i].fault);
        faults.back().text = texts[i].c_str();
    }
    Engine::Testing::ExpectFaults(faults, "config.json",
                                  [](const char* text) { return ConfigLoader::Parse(text, "config.json"); });
}

TEST(ConfigLoaderTest, MalformedJsonNamesTheLineAndAMissingFileItsPath) {
    // The fault is the second comma on the third line. Counting columns from 1, four spaces,
    // "level" with its quotes, the colon, a space, the bracket, the 1 and the first comma fill
    // columns 1 to 16, which puts it at 17.
    const Engine::Testing::ContentFault faults[] = {
        {"{\n  \"config\": {\n    \"level\": [1,,2]\n  }\n}", "line 3, column 17", "valid JSON"},
    };
    Engine::Testing::ExpectFaults(faults, "config.json",
                                  [](const char* text) { return ConfigLoader::Parse(text, "config.json"); });
    // Load takes a folder and adds the file name itself, as the expected text shows. The failure
    // comes back inside the result, so the test makes sure there is one before it reads Err().
    auto missing = ConfigLoader::Load("/nonexistent-folder");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Err().Text(), "/nonexistent-folder/config.json: expected a readable file");
}

TEST(ConfigLoaderTest, SceneSideRecordsReadFromJson) {
    // Serves records of different types: the type of the record picks the overload of Read. The
    // values arrive through the reference, and the returned result tells whether reading
    // succeeded.
    auto read = [](auto& record, const char* text) {
        return Engine::ParseRecord(text, "level.json",
                                   [&](const Engine::JsonNode& node) { Read(node, record); });
    };
    CameraConfig cameraConfig;
    ASSERT_TRUE(
        Engine::Testing::Loaded(read(cameraConfig, R"({"sensitivity": 2.5, "maxAngleVertical": 30})")));
    EXPECT_EQ(cameraConfig.sensitivity, 2.5f);
    EXPECT_EQ(cameraConfig.smoothModifier, 4.0f);
    EXPECT_EQ(cameraConfig.maxAngleVertical, 30.0f);

    CharacterRagdoll2State state;
    ASSERT_TRUE(Engine::Testing::Loaded(read(
        state, R"({"rotations": [[0, 0, 0, 1]], "positions": [[0, 1.5, 0]], "ragdollName": "Knight"})")));
    ASSERT_EQ(state.rotations.size(), 1u);
    // The file stores a rotation as x, y, z, w, while the glm::quat constructor takes w first, so
    // both sides are the identity. Passing the file's order straight through would give half a
    // turn about z.
    EXPECT_EQ(state.rotations[0], glm::quat(1, 0, 0, 0));
    EXPECT_EQ(state.positions[0], glm::vec3(0, 1.5f, 0));

    CharacterProjectileConfig projectileConfig;
    auto refused = read(projectileConfig, R"({"damage": "ten"})");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Err().Text(), "level.json: at /damage: expected an integer (found \"ten\")");
}

TEST(ContentConfigTest, TheShippedConfigurationLoadsAndHoldsWhatTheGameExpects) {
    auto loaded = ConfigLoader::Load(SLINGSHOT_CONTENT_DIR);
    ASSERT_TRUE(Engine::Testing::Loaded(loaded));
    const Config& config = *loaded;

    const auto& groups = config.levelGroupConfig.groups;
    ASSERT_GE(groups.size(), 3u);
    // The levels of the groups are joined in group order and must equal level.levels, order
    // included. A level added to one list therefore has to be added to the other at the matching
    // place.
    std::vector<std::string> flat;
    for (const auto& group : groups) {
        EXPECT_EQ(group.levels.size(), 9u) << group.name << ": the group popup draws nine cells";
        EXPECT_GE(group.sprites.size(), 2u) << group.name;
        flat.insert(flat.end(), group.levels.begin(), group.levels.end());
    }
    EXPECT_EQ(flat, config.level.levels) << "one round is the whole list of grouped levels";
    EXPECT_EQ(flat.front(), "Level01");

    const auto& items = config.playerExperience.lockItems;
    ASSERT_GT(items.size(), 2u) << "a fresh state opens two items; more are left to unlock";
    // A special button may offer only items of type Unit, and each must also be in the player's
    // lock list.
    for (const auto& special : config.specialUnitButtonConfig.list)
        for (const auto& item : special.availableItems) {
            EXPECT_EQ(item->type, PlayerLockItemConfig::Type::Unit);
            EXPECT_NE(std::find(items.begin(), items.end(), item), items.end())
                << "the same asset as the lock list";
        }
    EXPECT_GT(config.upgrade.units.cost.costLevel2, config.upgrade.units.cost.costLevel1);
    EXPECT_GT(config.winReward.coinsMin, 0) << "a win pays";
    // Masks such as enemyMask select by layer, so two teams on one layer could not be told apart.
    EXPECT_NE(config.selfLayer[0], config.selfLayer[1]);
}

} // namespace
} // namespace Client
