#include "game/core/config/ConfigLoader.h"

#include "game/core/config/CameraConfig.h"
#include "game/core/config/CharacterProjectileConfig.h"
#include "game/core/config/ConfigRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Client {
namespace {

using nlohmann::json;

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
    EXPECT_EQ(CharacterProjectileConfig{}.damage, 10);
    EXPECT_EQ(PlayerLockItemConfig{}.textForWinScreen, "None");

    WavePointSharedConfig::MethodAConfig methodA;
    methodA.SetUnitsLevelMinuend(-4);
    EXPECT_EQ(methodA.unitsLevelMinuend, 0);
    methodA.SetUnitsLevelMinuend(3);
    EXPECT_EQ(methodA.unitsLevelMinuend, 3);
}

/// The smallest file the game accepts.
json MinimalDocument() {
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

bool Parse(const json& document, Config& config, std::string& error) {
    return ConfigLoader::Parse(document.dump(), "config.json", config, error);
}

TEST(ConfigLoaderTest, AbsentFieldsKeepTheirDefaultsAndANegativeMinuendBecomesZero) {
    json document = MinimalDocument();
    document["config"]["wavePointSharedConfig"] =
        json::parse(R"({"getWaveUnitsCountConfig": {"methodAConfig": {"unitsLevelMinuend": -2}}})");
    Config config;
    std::string error;
    ASSERT_TRUE(Parse(document, config, error)) << error;
    EXPECT_EQ(config.arrowHitScale, glm::vec3(2.0f));
    EXPECT_EQ(config.upgradePopupConfig.unitsMaxLevel, 6);
    EXPECT_EQ(config.playerExperience.lockItems.front()->textForWinScreen, "None");
    EXPECT_EQ(config.enemyMask, (std::vector<std::uint32_t>{1u << 12, 1u << 11}));
    EXPECT_EQ(config.wavePointSharedConfig.getWaveUnitsCountConfig.methodAConfig.unitsLevelMinuend, 0);
}

TEST(ConfigLoaderTest, ErrorsNameTheFileThePathAndWhatWasExpected) {
    struct Case {
        const char* pointer; ///< Where the document is changed.
        json value;          ///< The new value; null removes the member.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"/config/level/levels", json::array(),
         "config.json: /config/level/levels: expected at least one level scene name"},
        {"/config/levelGroupConfig/groups/0/levels", json::array(),
         "/config/levelGroupConfig/groups: expected groups holding at least one level"},
        {"/config/selfLayer", {11}, "/config/selfLayer: expected one layer for each team"},
        {"/config/selfLayer/1", 32,
         "/config/selfLayer/1: expected a physics layer number from 0 to 31, found the number 32"},
        {"/config/enemyMask", {{12}}, "/config/enemyMask: expected one layer list for each team"},
        {"/config/playerExperience/experiencePerLevel", json::array(),
         "experiencePerLevel: expected at least one row"},
        {"/config/playerExperience/lockItems", json::array(),
         "/config/playerExperience/lockItems: expected at least one lock item"},
        {"/config/playerExperience/lockItems/0", "Catapult",
         "/config/playerExperience/lockItems/0: expected the name of an entry of /playerLockItems, found a "
         "string"},
        {"/config/playerControllType", "C",
         "/config/playerControllType: expected one of \"A\" \"B\", found a string"},
        {"/playerLockItems/Stone/type", "Rock",
         "/playerLockItems/Stone/type: expected one of \"Unit\" \"Arrow\" \"Stone\""},
        {"/playerLockItems/Knight/characterPrefab", nullptr,
         "/playerLockItems/Knight: expected a \"characterPrefab\" naming the character template"},
        {"/config/upgrade", json::parse(R"({"hp": {"multiplier": 2.5}})"),
         "/config/upgrade/hp/multiplier: expected a 32-bit integer, found the number 2.5"},
        {"/config/upgrade", json::parse(R"({"units": {"cost": {"costLevel1": 3000000000}}})"),
         "/config/upgrade/units/cost/costLevel1: expected a 32-bit integer"},
        {"/config/characters", json::parse(R"({"ragdolLieDownDuration": 1})"),
         "/config/characters/ragdolLieDownDuration: unknown member"},
        {"/config/levelGroupConfig/passedColor",
         {1, 0.5, 2, 1},
         "/config/levelGroupConfig/passedColor/2: expected a colour component from 0 to 1"},
        {"/config/arrowHitScale",
         {1, 2},
         "/config/arrowHitScale: expected an array of 3 numbers [x, y, z], found an array of 2"},
        {"/config/enemy", "yes", "/config/enemy: expected an object, found a string"},
        {"/config/playerExperience/experiencePerLevel/1", json::parse(R"({"level": 0, "experience": 5})"),
         "experiencePerLevel/1: expected a \"level\" above 0"},
        {"/config/level", nullptr, "config.json: /config: expected a member \"level\""},
        {"/config/levelGroupConfig/groups/0/sprites",
         {"icon"},
         "/config/levelGroupConfig/groups/0/sprites: expected the names of at least two sprites"},
        {"/config/levelGroupConfig/cellMarkIcon", "",
         "/config/levelGroupConfig/cellMarkIcon: expected the name of the sprite"},
        {"/config/specialUnitButtonConfig", json::parse(R"({"list": []})"),
         "/config/specialUnitButtonConfig/list: expected at least one entry"},
        {"/config/specialUnitButtonConfig", json::parse(R"({"list": [{"level": 1, "availableItems": []}]})"),
         "/config/specialUnitButtonConfig/list/0/availableItems: expected at least one lock item"},
        {"/config/specialUnitButtonConfig",
         json::parse(R"({"list": [{"level": 1, "availableItems": ["Ghost"]}]})"),
         "/config/specialUnitButtonConfig/list/0/availableItems/0: expected the name of an entry"},
    };
    for (const Case& c : cases) {
        json document = MinimalDocument();
        json::json_pointer pointer(c.pointer);
        if (c.value.is_null())
            document[pointer.parent_pointer()].erase(pointer.back());
        else
            document[pointer] = c.value;
        Config config;
        std::string error;
        EXPECT_FALSE(Parse(document, config, error)) << c.pointer;
        EXPECT_THAT(error, testing::HasSubstr(c.message)) << c.pointer;
    }
}

TEST(ConfigLoaderTest, MalformedJsonNamesTheLine) {
    Config config;
    std::string error;
    EXPECT_FALSE(ConfigLoader::Parse("{\n  \"config\": {\n    \"level\": [1,,2]\n  }\n}", "config.json",
                                     config, error));
    EXPECT_THAT(error, testing::HasSubstr("config.json: line 3, column 17: not valid JSON"));
    EXPECT_FALSE(ConfigLoader::Load("/nonexistent-folder", config, error));
    EXPECT_THAT(error, testing::HasSubstr("/nonexistent-folder/config.json: cannot open"));
}

TEST(ConfigLoaderTest, SceneSideRecordsReadFromJson) {
    json camera = {{"sensitivity", 2.5}, {"maxAngleVertical", 30}};
    CameraConfig cameraConfig;
    Read(ConfigNode(camera, "", "level.json"), cameraConfig);
    EXPECT_EQ(cameraConfig.sensitivity, 2.5f);
    EXPECT_EQ(cameraConfig.smoothModifier, 4.0f);
    EXPECT_EQ(cameraConfig.maxAngleVertical, 30.0f);

    json pose = {{"rotations", {{0, 0, 0, 1}}}, {"positions", {{0, 1.5, 0}}}, {"ragdollName", "Knight"}};
    CharacterRagdoll2State state;
    Read(ConfigNode(pose, "/pose", "knight.json"), state);
    ASSERT_EQ(state.rotations.size(), 1u);
    EXPECT_EQ(state.rotations[0], glm::quat(1, 0, 0, 0));
    EXPECT_EQ(state.positions[0], glm::vec3(0, 1.5f, 0));

    json projectile = {{"damage", "ten"}};
    CharacterProjectileConfig projectileConfig;
    try {
        Read(ConfigNode(projectile, "/projectile", "stone.json"), projectileConfig);
        ADD_FAILURE() << "a string damage was accepted";
    } catch (const ConfigError& e) {
        EXPECT_EQ(e.message, "stone.json: /projectile/damage: expected a 32-bit integer, found a string");
    }
}

TEST(ContentConfigTest, TheShippedConfigurationLoadsAndHoldsWhatTheGameExpects) {
    Config config;
    std::string error;
    ASSERT_TRUE(ConfigLoader::Load(SLINGSHOT_CONTENT_DIR, config, error)) << error;

    const auto& groups = config.levelGroupConfig.groups;
    ASSERT_GE(groups.size(), 3u);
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
    for (const auto& special : config.specialUnitButtonConfig.list)
        for (const auto& item : special.availableItems) {
            EXPECT_EQ(item->type, PlayerLockItemConfig::Type::Unit);
            EXPECT_NE(std::find(items.begin(), items.end(), item), items.end())
                << "the same asset as the lock list";
        }
    EXPECT_GT(config.upgrade.units.cost.costLevel2, config.upgrade.units.cost.costLevel1);
    EXPECT_NE(config.selfLayer[0], config.selfLayer[1]);
}

} // namespace
} // namespace Client
