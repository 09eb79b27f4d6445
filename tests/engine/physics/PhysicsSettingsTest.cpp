/*
 * Checks how the layer names, gravity and collision matrix are read from JSON, what each faulty
 * file is told, and that the game's own file loads with the layer numbers listed here. Parse
 * covers text in memory, while the last test takes the file path through Load. Faults use the same
 * table and helper as the JSON reader's tests.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/json/ContentFaults.h"
#include "engine/json/JsonReader.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The document stays alive in this function while FromJson reads its nodes; the settings are
// returned by value and outlive it.
PhysicsSettings Parse(std::string_view text) {
    auto document = JsonDocument::Parse(text, "physics.json");
    return PhysicsSettings::FromJson(JsonNode(*document));
}

TEST(PhysicsSettingsTest, ReadsNamesGravityAndASymmetricMatrix) {
    // Ground lists Character but not the reverse, and the pair must still collide both ways.
    // Ground does not list itself, so two Ground objects pass through each other.
    PhysicsSettings s = Parse(R"({"gravity": [0, -20, 0],
        "layers": {"Ground": 0, "Character": 10, "EyeArea": 14},
        "collisions": {"Ground": ["Character"], "EyeArea": ["Character", "EyeArea"]}})");
    EXPECT_EQ(s.gravity, glm::vec3(0, -20, 0));
    EXPECT_EQ(s.LayerByName("Character"), 10);
    // An unknown name gives -1, which is outside the layer range of 0 to 31.
    EXPECT_EQ(s.LayerByName("Nothing"), -1);
    EXPECT_TRUE(s.Collides(0, 10));
    EXPECT_TRUE(s.Collides(10, 0));
    EXPECT_TRUE(s.Collides(14, 14));
    EXPECT_FALSE(s.Collides(0, 0));
    EXPECT_FALSE(s.Collides(0, 14));
    EXPECT_FALSE(s.Collides(3, 3)); // a layer the file leaves out meets nothing
}

TEST(PhysicsSettingsTest, EveryFaultNamesItsPathAndWhatWasExpected) {
    // An empty path stands for the root, as when a whole section is missing. The last text has 12
    // characters, so its fault is reported at column 13, just past the end.
    const Testing::ContentFault cases[] = {
        {R"({"layers": {"A": 32}, "collisions": {}})", "/layers/A", "an integer from 0 to 31"},
        {R"({"layers": {"A": 1, "B": 1}, "collisions": {}})", "/layers/B", "not already named"},
        {R"({"layers": {"A": 1}, "collisions": {"A": ["C"]}})", "/collisions/A/0", "the name of a layer",
         "\"C\""},
        {R"({"layers": {"A": 1}, "collisions": {"A": "A"}})", "/collisions/A", "an array"},
        {R"({"layers": {"A": 1}})", "", "a member \"collisions\""},
        {R"({"layers": {}, "collisions": {}, "gravity": [0, 1]})", "/gravity", "an array of 3 numbers"},
        {R"({"layers": {}, "collisions": {}, "gravty": 1})", "/gravty", "a known member", "\"gravty\""},
        {R"({"layers": {)", "line 1, column 13", "valid JSON"},
    };
    Testing::ExpectFaults(cases, "physics.json", [](const char* text) { Parse(text); });
}

TEST(PhysicsSettingsTest, TheGameFileLoads) {
    // The first argument is the file to open, the second the name for fault messages.
    auto loaded = PhysicsSettings::Load(SLINGSHOT_CONTENT_DIR "/physics.json", "physics.json");
    ASSERT_TRUE(loaded) << loaded.Err().Text();
    const PhysicsSettings& s = *loaded;
    EXPECT_EQ(s.LayerByName("Ground"), 0);
    EXPECT_EQ(s.LayerByName("CharacterPuppet"), 8);
    EXPECT_EQ(s.LayerByName("Character"), 10);
    EXPECT_EQ(s.LayerByName("EyeAreaDetectA"), 14);
    EXPECT_EQ(s.LayerByName("EyeAreaDetectB"), 15);
}

} // namespace
} // namespace Engine
