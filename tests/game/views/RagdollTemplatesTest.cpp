#include "engine/Runtime.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/display/Display.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameBoot.h"
#include "game/views/CharacterRagdoll.h"
#include "game/views/CharacterRagdoll2.h"
#include "game/views/CharacterRagdollWrapper.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace Client {
namespace {

/// The game's content loaded headless as the game loads it, with the renderer's bones and physics.
class RagdollTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DisplayOptions options;
        options.headless = true;
        ASSERT_TRUE(display.Open(runtime, options, SLINGSHOT_CONTENT_DIR));
        Engine::AnimationWorld& animation = Engine::AnimationWorld::Install(runtime);
        ASSERT_TRUE(animation.LoadContent(SLINGSHOT_CONTENT_DIR).Ok());
        const Engine::Status loaded =
            GameBoot::LoadContent(SLINGSHOT_CONTENT_DIR, assets, library, {&animation.Library()});
        ASSERT_TRUE(loaded.Ok()) << loaded.Err().Text();
        Engine::PhysicsWorld::Install(runtime, library.Physics());
    }
    void TearDown() override { display.Close(); }

    Engine::Runtime runtime;
    Engine::Display display;
    GameAssets assets;
    Engine::ContentLibrary library;
};

// Every unit kind's rag-doll, made as the game makes it (headless, the renderer's own bones):
// each bone its table names carries a body, and nothing is logged as wrong.
TEST_F(RagdollTemplatesTest, EveryUnitsRagdollBuildsABodyOnEachBoneItsTableNames) {
    Engine::LogCapture log;
    for (const char* kind : {"Swordsman", "Archer", "Bard", "Spearman", "Knight", "Champion"}) {
        const Engine::Template* prefab = library.FindTemplate(std::string(kind) + "Ragdoll");
        ASSERT_NE(prefab, nullptr) << kind;
        Engine::SceneObject& unit = runtime.Scenes().Instantiate(*prefab);
        auto* wrapper = unit.GetBehaviour<CharacterRagdollWrapper>();
        ASSERT_NE(wrapper, nullptr) << kind;
        const CharacterRagdoll* first = wrapper->ragdoll1.Get();
        const CharacterRagdoll2* second = wrapper->ragdoll2.Get();
        ASSERT_TRUE(first || second) << kind;
        for (const RagdollBone& bone : first ? first->bones : second->bones) {
            const Engine::SceneObject* object = FindBone(unit, bone.bone);
            EXPECT_TRUE(object && object->GetBehaviour<Engine::Rigidbody>()) << kind << " " << bone.bone;
        }
        wrapper->SetStatePuppet();
        wrapper->SetVelocity({0, 0, 3});
        EXPECT_NEAR(wrapper->CheckSpeed(), 3, 1e-4f) << kind;
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 0);
}

// The units of one shot leave the sling from one place: their rag-dolls overlap, and must neither
// push each other apart nor tangle, while each lands on the ground.
TEST_F(RagdollTemplatesTest, RagdollsOfOneShotPassThroughEachOtherAndLandOnTheGround) {
    Engine::SceneObject& ground = runtime.Scenes().CreateObject("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.SetLayer(library.Physics().LayerByName("Ground"));
    ground.AddBehaviour<Engine::Collider>().SetBox({40, 1, 40});
    std::vector<CharacterRagdollWrapper*> units;
    for (int i = 0; i < 2; ++i) {
        Engine::SceneObject& unit = runtime.Scenes().Instantiate(*library.FindTemplate("SwordsmanRagdoll"));
        unit.SetPosition({0, 1, 0});
        units.push_back(unit.GetBehaviour<CharacterRagdollWrapper>());
        units.back()->SetSlingshotState(); // posed in the sling, as loading does
    }
    for (int i = 0; i < 10; ++i)
        runtime.Frame(0.02f, 0.02f, false);
    for (CharacterRagdollWrapper* unit : units)
        unit->SetStatePuppet();
    // Falling side by side in the same place, they fly as one as long as nothing else touches them.
    for (int i = 0; i < 10; ++i)
        runtime.Frame(0.02f, 0.02f, false);
    EXPECT_LT(glm::distance(units[0]->GetTrailPosition(), units[1]->GetTrailPosition()), 1e-3f)
        << "they pushed each other";
    for (int i = 0; i < 90; ++i)
        runtime.Frame(0.02f, 0.02f, false);
    const glm::vec3 a = units[0]->GetTrailPosition();
    const glm::vec3 b = units[1]->GetTrailPosition();
    for (const glm::vec3& hips : {a, b}) {
        EXPECT_GT(hips.y, 0) << "fell through the ground";
        EXPECT_LT(hips.y, 0.5f) << "still standing or lying on the other";
    }
}

} // namespace
} // namespace Client
