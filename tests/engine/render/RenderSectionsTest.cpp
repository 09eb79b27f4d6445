/*
 * Turns scene descriptions in JSON into live scenes and checks that their render parts arrive as
 * working behaviours. The order matters: the render world is installed and its content loaded, the
 * render sections are registered, a scene is added to the library, the library's scenes are handed
 * to the scene manager, and a loaded scene appears once a frame has run. The second test stops at
 * adding the scene, where faulty descriptions must be refused.
 */
#include "engine/render/RenderSections.h"

#include "engine/content/ContentLibrary.h"
#include "engine/json/ContentFaults.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SkinnedCharacterRenderer.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// RuntimeFixture is a base class, so the runtime already exists when the constructor body installs
// the world into it. The check there is an EXPECT because a fatal ASSERT returns from its
// function, which a constructor does not allow.
struct RenderSectionsTest : Testing::RuntimeFixture, ::testing::Test {
    RenderSectionsTest() {
        RenderWorld& world = RenderWorld::Install(runtime, CreateNullRenderer());
        EXPECT_TRUE(Testing::Loaded(world.LoadContent(SLINGSHOT_CONTENT_DIR)));
        // Registered after the content is loaded, since material, variant and effect names in a
        // scene are checked against that content.
        RegisterRenderSections(library.Registry(), &world);
    }
    ContentLibrary library;
};

TEST_F(RenderSectionsTest, SceneObjectsGetTheirRenderers) {
    constexpr const char* scene = R"({"objects": [
        {"name": "Camera", "position": [0, 2, -8], "behaviours": [{"type": "SceneCamera", "isMain": true, "fieldOfView": 50}]},
        {"name": "Ground", "renderer": {"shape": "box", "material": "ground", "size": [40, 1, 40], "center": [0, -0.5, 0], "static": true}},
        {"name": "Soldier", "position": [0, 0, 4], "renderer": {"shape": "humanoid", "variant": "archer", "material": "team_enemy"}},
        {"name": "Burst", "behaviours": [{"type": "ParticleSystem", "effect": "stone_burst", "playOnAwake": true}]}
    ]})";
    auto added = library.AddScene("Field", scene);
    ASSERT_TRUE(added) << added.Err().Text();
    library.RegisterScenes(Scenes());
    // LoadScene only asks for the change; the scene becomes active at the end of the frame run
    // next, so Active() must be read after it.
    ASSERT_TRUE(Scenes().LoadScene("Field"));
    Frames(1);
    Scene& active = Scenes().Active();
    const auto* ground = active.FindRoot("Ground")->GetBehaviour<MeshRenderer>();
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->IsStatic());
    EXPECT_EQ(ground->size, glm::vec3(40, 1, 40));
    const auto* body = active.FindRoot("Soldier")->GetBehaviour<SkinnedCharacterRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Variant(), "archer");
    // Compares with the world's own lookup, so the name must have resolved to that very material
    // and not to a fallback.
    EXPECT_EQ(body->Material(), runtime.Shared().Find<RenderWorld>()->Materials().Find("team_enemy"));
    EXPECT_NE(body->Bone("Hips"), nullptr);
    // Nothing calls Play here: playOnAwake alone must have started the burst.
    EXPECT_TRUE(active.FindRoot("Burst")->GetBehaviour<ParticleSystem>()->IsAlive());
    EXPECT_EQ(active.FindRoot("Camera")->GetBehaviour<SceneCamera>()->fieldOfView, 50);

    runtime.Shared().Find<RenderWorld>()->BuildFrame(0);
    EXPECT_EQ(runtime.Shared().Find<RenderWorld>()->Frame().meshes.size(),
              2u); // the static ground and the archer
}

TEST_F(RenderSectionsTest, MalformedRendererNamesTheFileAndField) {
    // Paths count list elements from 0 and descend through children, so B inside A is
    // /objects/0/children/0, while the message also names the object as "A/B". A case without a
    // fourth text leaves the found value unstated.
    const Testing::ContentFault cases[] = {
        {R"({"objects": [{"name": "A", "renderer": {"shape": "box", "colour": "red"}}]})",
         "/objects/0/renderer/colour", "a known member", "\"colour\""},
        {R"({"objects": [{"name": "A", "renderer": {"shape": "box", "size": [1, 0, 1]}}]})",
         "/objects/0/renderer/size", "a size above 0"},
        // Names that the render content must hold, refused with the object that names them.
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "renderer": {"shape": "box", "material": "chrome"}}]}]})",
         "/objects/0/children/0/renderer/material",
         "the name of a material of render/materials.json (on the object \"A/B\")", "\"chrome\""},
        {R"({"objects": [{"name": "A", "renderer": {"shape": "humanoid", "material": "team_purple"}}]})",
         "/objects/0/renderer/material", "a material of render/materials.json (on the object \"A\")",
         "\"team_purple\""},
        {R"({"objects": [{"name": "A", "renderer": {"shape": "humanoid", "variant": "wizard"}}]})",
         "/objects/0/renderer/variant", "a character variant of render/characters.json (on the object \"A\")",
         "\"wizard\""},
        {R"({"objects": [{"name": "A", "behaviours": [{"type": "ParticleSystem", "effect": "confetti"}]}]})",
         "/objects/0/behaviours/0/effect", "an effect of render/effects.json (on the object \"A\")",
         "\"confetti\""},
    };
    // The text comes from memory, yet the faults are expected under Bad.json, the scene name with
    // its extension added.
    Testing::ExpectFaults(cases, "Bad.json", [&](const char* text) { return library.AddScene("Bad", text); });
}

} // namespace
} // namespace Engine
