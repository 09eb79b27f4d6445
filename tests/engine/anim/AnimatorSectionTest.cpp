/*
 * Tests the template section that turns JSON under "animator" into Animator behaviours. The
 * fixture loads the shipped controllers and registers the section with a content library. Each
 * test then adds templates from text: a good one is instantiated and its animators inspected, bad
 * ones must be refused with the place and the expectation.
 */
#include "engine/anim/AnimatorSection.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/json/ContentFaults.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct AnimatorSectionTest : Testing::RuntimeFixture, ::testing::Test {
    // Declared before content, so it is destroyed after the library whose section was registered
    // with it.
    AnimationLibrary animations;
    ContentLibrary content;

    AnimatorSectionTest() {
        EXPECT_TRUE(Testing::Loaded(animations.Load(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "anim")));
        RegisterAnimatorSection(content.Registry(), animations);
    }
};

TEST_F(AnimatorSectionTest, ARiderAndItsMountAreBuiltWithTheirSettings) {
    // The section takes one object or a list; a list makes one animator per entry, and the search
    // below finds them in the same order.
    auto added = content.AddTemplate("Rider", R"({"animator": [
        {"controller": "Horseman", "cullingMode": "CullUpdateTransforms", "speed": 0.8, "motionScale": 1.6},
        {"controller": "Horse"}]})");
    ASSERT_TRUE(added) << added.Err().Text();
    SceneObject& rider = Scenes().Instantiate(*content.FindTemplate("Rider"));
    std::vector<Animator*> animators;
    rider.GetBehavioursInChildren(animators);
    ASSERT_EQ(animators.size(), 2u);
    EXPECT_EQ(animators[0]->Controller()->name, "Horseman");
    EXPECT_EQ(animators[0]->cullingMode, Animator::CullingMode::CullUpdateTransforms);
    EXPECT_FLOAT_EQ(animators[0]->speed, 0.8f);
    EXPECT_FLOAT_EQ(animators[0]->motionScale, 1.6f);
    EXPECT_EQ(animators[1]->Controller()->name, "Horse");
    // The second entry leaves the mode out, so this is the default.
    EXPECT_EQ(animators[1]->cullingMode, Animator::CullingMode::AlwaysAnimate);
}

TEST_F(AnimatorSectionTest, FaultsNameThePlaceAndWhatWasExpected) {
    // The path carries an index only when the section is a list: /animator/1/sped against
    // /animator/speed.
    const Testing::ContentFault cases[] = {
        {R"({"animator": {"controller": "Soldeir"}})", "/animator/controller", "Soldier", "\"Soldeir\""},
        {R"({"animator": {"controller": "Soldier", "cullingMode": "Never"}})", "/animator/cullingMode",
         "one of AlwaysAnimate", "\"Never\""},
        {R"({"animator": [{"controller": "Soldier"}, {"controller": "Horse", "sped": 2}]})",
         "/animator/1/sped", "a known member", "\"sped\""},
        {R"({"animator": {"controller": "Soldier", "speed": -1}})", "/animator/speed", "a number from 0",
         "-1"},
    };
    Testing::ExpectFaults(cases, "Broken.json",
                          [&](const char* text) { return content.AddTemplate("Broken", text); });
}

} // namespace
} // namespace Engine
