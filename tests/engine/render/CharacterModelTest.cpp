/*
 * Loads the character library from the game's content and builds a skeleton and a skinned mesh
 * from its variants. The tests hold the models to what drawing and animation rely on: bone indices
 * that match the HumanBone values, a limited triangle count, a far version with the same bones,
 * and feet on the ground. The last test feeds malformed JSON to the loader and checks that each
 * error names the file, the place and the expected value.
 */
#include "engine/render/CharacterModel.h"

#include "engine/json/ContentFaults.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace Engine {
namespace {

const std::filesystem::path kCharacters =
    std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "render/characters.json";

TEST(CharacterModelTest, EveryContentVariantBuildsOnTheHumanoidSkeleton) {
    CharacterLibrary library;
    std::string error;
    ASSERT_TRUE(Testing::Loaded(library.Load(kCharacters)));
    for (const char* name : {"soldier", "archer", "horseman", "bard", "boss"}) {
        const CharacterVariant* variant = library.Find(name);
        ASSERT_NE(variant, nullptr) << name;
        const CharacterModel model = CharacterModel::Build(*variant);
        for (int bone = 0; bone < static_cast<int>(HumanBone::Count); ++bone) {
            // A bone's index must equal its enum value, because code such as the pose test below
            // indexes matrices directly by HumanBone.
            EXPECT_EQ(model.skeleton.Find(HumanBoneName(static_cast<HumanBone>(bone))), bone) << name;
        }
        EXPECT_LE(model.skeleton.bones.size(), static_cast<std::size_t>(Skeleton::kMaxBones));
        EXPECT_GT(model.mesh.TriangleCount(), 200u) << name;
        EXPECT_LT(model.mesh.TriangleCount(), 3000u) << name << ": too heavy to draw a hundred of";
        for (const MeshVertex& v : model.mesh.vertices) {
            // Bone indices are stored in the vertices as floats, hence the cast. The assertion
            // ends the test at the first bad vertex instead of reporting thousands.
            ASSERT_LT(v.bone, static_cast<float>(model.skeleton.bones.size()));
        }
    }
    // The mount's bones must come after the rider's, so that they do not shift the humanoid
    // indices.
    EXPECT_GE(CharacterModel::Build(*library.Find("horseman")).skeleton.Find("MountBody"), 16);
}

TEST(CharacterModelTest, TheFarCutSharesTheSkeletonWithFewerTriangles) {
    CharacterLibrary library;
    std::string error;
    ASSERT_TRUE(Testing::Loaded(library.Load(kCharacters)));
    for (const CharacterVariant& variant : library.Variants()) {
        const CharacterModel near = CharacterModel::Build(variant);
        const CharacterModel far = CharacterModel::Build(variant, CharacterModel::Detail::Far);
        // Equal counts are asserted first because the loop indexes both lists. The same names in
        // the same order let one pose drive either mesh.
        ASSERT_EQ(far.skeleton.bones.size(), near.skeleton.bones.size()) << variant.name;
        for (std::size_t i = 0; i < near.skeleton.bones.size(); ++i) {
            EXPECT_EQ(far.skeleton.bones[i].name, near.skeleton.bones[i].name);
        }
        // Whole-number form of "under 70 percent": with 1000 near triangles, the far model may
        // have at most 699.
        EXPECT_LT(far.mesh.TriangleCount() * 10, near.mesh.TriangleCount() * 7) << variant.name;
    }
}

TEST(CharacterModelTest, StandingCharactersRestOnTheGround) {
    CharacterLibrary library;
    std::string error;
    ASSERT_TRUE(Testing::Loaded(library.Load(kCharacters)));
    for (const char* name : {"soldier", "boss", "horseman"}) {
        const CharacterModel model = CharacterModel::Build(*library.Find(name));
        // Starts far above any character, so a model without vertices keeps this value and fails
        // the check below.
        float lowest = 1e9f;
        for (const MeshVertex& v : model.mesh.vertices) {
            lowest = std::min(lowest, v.position.y);
        }
        EXPECT_NEAR(lowest, 0, 0.05f) << name;
    }
}

TEST(CharacterModelTest, MovingABoneMovesOnlyItsVertices) {
    CharacterLibrary library;
    std::string error;
    ASSERT_TRUE(Testing::Loaded(library.Load(kCharacters)));
    const CharacterModel model = CharacterModel::Build(*library.Find("soldier"));
    const int head = static_cast<int>(HumanBone::Head);
    std::vector<glm::mat4> pose = model.skeleton.RestModelMatrices();
    // Multiplying from the left moves the bone by 1 upwards in model space, whatever its own
    // orientation. These are model matrices, so no other bone's entry changes.
    pose[static_cast<std::size_t>(head)] =
        glm::translate(glm::mat4(1), {0, 1, 0}) * pose[static_cast<std::size_t>(head)];
    for (const MeshVertex& v : model.mesh.vertices) {
        const auto bone = static_cast<std::size_t>(v.bone);
        // inverseRest takes the vertex from its rest position into the bone's space, and the pose
        // matrix brings it back. For a bone still at rest the two cancel out, so the expected
        // shift is 0; for the head it is 1.
        const glm::vec3 skinned = glm::vec3(pose[bone] * model.inverseRest[bone] * glm::vec4(v.position, 1));
        EXPECT_NEAR(skinned.y - v.position.y, bone == static_cast<std::size_t>(head) ? 1.0f : 0.0f, 1e-4f);
    }
}

TEST(CharacterModelTest, MalformedVariantsNameFileAndPath) {
    // Each entry gives the JSON text, the place of the fault, what was expected and, where given,
    // what was found. A missing top-level member has an empty place. The last text is 62
    // characters long, so parsing stops at column 63, just past its end.
    const Testing::ContentFault cases[] = {
        {R"({"palette": {}, "body": [], "variants": {"a": {"parts": [{"bone": "Tail", "shape": "box", "size": [1,1,1], "color": "#ffffff"}]}}})",
         "/variants/a/parts/0/bone", "the name of a bone", "\"Tail\""},
        {R"({"palette": {}, "body": [{"bone": "Hips", "shape": "blob", "size": [1,1,1], "color": "#ffffff"}], "variants": {"a": {"parts": []}}})",
         "/body/0/shape", "one of box, sphere", "\"blob\""},
        {R"({"palette": {}, "body": [], "variants": {"a": {"parts": [{"bone": "Hips", "shape": "box", "size": [1,1], "color": "#fff"}]}}})",
         "/variants/a/parts/0/size", "an array of 3 numbers"},
        {R"({"palette": {}, "body": [], "variants": {"a": {"parts": [{"bone": "Hips", "shape": "box", "size": [1,1,1], "color": "#ffffff", "mirorr": true}]}}})",
         "/variants/a/parts/0/mirorr", "a known member", "\"mirorr\""},
        {R"({"palette": {}, "body": [], "variants": {"a": {"mount": "camel", "parts": []}}})", "",
         "a member \"mounts\""},
        {R"({"palette": {"x": "red"}, "body": [], "variants": {"a": {"parts": []}}})", "/palette/x",
         "a colour", "\"red\""},
        {R"({"palette": {}, "body": [], "variants": {}})", "/variants", "at least one variant"},
        {R"({"palette": {}, "body": [], "variants": {"a": {"parts": []}}, )", "line 1, column 63",
         "valid JSON"},
    };
    const Tavrine::Test::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "bad_characters.json";
    Testing::ExpectFaults(cases, file.string(), [&](const char* text) {
        std::ofstream(file) << text;
        CharacterLibrary library;
        auto loaded = library.Load(file);
        // A failed load must leave no variants behind, not even those read before the fault.
        EXPECT_TRUE(library.Variants().empty());
        return loaded;
    });
}

} // namespace
} // namespace Engine
