#include "engine/Runtime.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/display/Display.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameBoot.h"
#include "game/views/CharacterRagdoll.h"
#include "game/views/CharacterRagdoll2.h"
#include "game/views/CharacterRagdollWrapper.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

// Every unit kind's rag-doll, made as the game makes it (headless, the renderer's own bones):
// each bone its table names carries a body, and nothing is logged as wrong.
TEST(RagdollTemplatesTest, EveryUnitsRagdollBuildsABodyOnEachBoneItsTableNames) {
    Engine::Runtime runtime;
    Engine::Display display;
    Engine::DisplayOptions options;
    options.headless = true;
    ASSERT_TRUE(display.Open(runtime, options, SLINGSHOT_CONTENT_DIR));
    Engine::AnimationWorld& animation = Engine::AnimationWorld::Install(runtime);
    ASSERT_TRUE(animation.LoadContent(SLINGSHOT_CONTENT_DIR).Ok());
    GameAssets assets;
    Engine::ContentLibrary library;
    const Engine::Status loaded =
        GameBoot::LoadContent(SLINGSHOT_CONTENT_DIR, assets, library, {&animation.Library()});
    ASSERT_TRUE(loaded.Ok()) << loaded.Err().Text();
    Engine::PhysicsWorld::Install(runtime, library.Physics());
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
    display.Close();
}

} // namespace
} // namespace Client
