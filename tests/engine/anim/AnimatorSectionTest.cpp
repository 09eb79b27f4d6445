#include "engine/anim/AnimatorSection.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct AnimatorSectionTest : Testing::RuntimeFixture, ::testing::Test {
    AnimationLibrary animations;
    ContentLibrary content;
    ContentError error;

    AnimatorSectionTest() {
        std::string message;
        EXPECT_TRUE(animations.Load(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "anim", message))
            << message;
        RegisterAnimatorSection(content.Registry(), animations);
    }
};

TEST_F(AnimatorSectionTest, ARiderAndItsMountAreBuiltWithTheirSettings) {
    ASSERT_TRUE(content.AddTemplate("Rider", R"({"animator": [
        {"controller": "Horseman", "cullingMode": "CullUpdateTransforms", "speed": 0.8, "motionScale": 1.6},
        {"controller": "Horse"}]})",
                                    error))
        << error.Text();
    SceneObject& rider = Scenes().Instantiate(*content.FindTemplate("Rider"));
    std::vector<Animator*> animators;
    rider.GetBehavioursInChildren(animators);
    ASSERT_EQ(animators.size(), 2u);
    EXPECT_EQ(animators[0]->Controller()->name, "Horseman");
    EXPECT_EQ(animators[0]->cullingMode, Animator::CullingMode::CullUpdateTransforms);
    EXPECT_FLOAT_EQ(animators[0]->speed, 0.8f);
    EXPECT_FLOAT_EQ(animators[0]->motionScale, 1.6f);
    EXPECT_EQ(animators[1]->Controller()->name, "Horse");
    EXPECT_EQ(animators[1]->cullingMode, Animator::CullingMode::AlwaysAnimate);
}

TEST_F(AnimatorSectionTest, FaultsNameThePlaceAndWhatWasExpected) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"animator": {"controller": "Soldeir"}})", "/animator/controller"},
        {R"({"animator": {"controller": "Soldier", "cullingMode": "Never"}})", "/animator/cullingMode"},
        {R"({"animator": [{"controller": "Soldier"}, {"controller": "Horse", "sped": 2}]})", "/animator/1"},
        {R"({"animator": {"controller": "Soldier", "speed": -1}})", "/animator/speed"},
    };
    for (const auto& [json, path] : cases) {
        EXPECT_FALSE(content.AddTemplate("Broken", json, error)) << json;
        EXPECT_EQ(error.path.rfind(path, 0), 0u) << json << ": " << error.Text();
        if (std::string(path) == "/animator/controller") {
            EXPECT_NE(error.expected.find("Soldier"), std::string::npos) << "the known names are not listed";
        }
    }
}

} // namespace
} // namespace Engine
