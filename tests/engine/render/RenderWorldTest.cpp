/*
 * Builds scenes on a real Runtime and checks what the RenderWorld puts in its frame: mesh draws,
 * bone matrices, shadow quads and effect quads. The fixture installs the world, loads the content,
 * opens an empty scene and adds a main camera; a test then adds behaviours to objects, calls
 * BuildFrame and reads Frame(). Because the renderer is the null one, results are judged by
 * counts, mesh handles and vertex positions rather than pixels. Where time or destruction matters,
 * the test steps the runtime with Frames before it builds again.
 */
#include "engine/render/RenderWorld.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/json/ContentFaults.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SkinnedCharacterRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

/// A runtime with a render world on the null renderer and the shipped render content.
class RenderWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture keeps a plain pointer to the installed world and never deletes it.
        world = &RenderWorld::Install(runtime, CreateNullRenderer());
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test runs against missing
        // content.
        ASSERT_TRUE(Testing::Loaded(world->LoadContent(SLINGSHOT_CONTENT_DIR)));
        runtime.Scenes().Register("Test", [](Scene&) {});
        runtime.Scenes().LoadScene("Test");
        Frames(1);
        SceneObject& camera = Active().CreateObject("Camera");
        // With no rotation set the camera looks along +Z. An object at z = 5 is therefore 15 units
        // in front of it, and one at z = -40 is 30 units behind.
        camera.SetLocalPosition({0, 2, -10});
        camera.AddBehaviour<SceneCamera>().isMain = true;
    }
    // Steps of a sixtieth of a second, so Frames(60) is one second of play.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Frame(1.0f / 60, 1.0f / 60, false);
        }
    }
    Scene& Active() { return runtime.Scenes().Active(); }
    // A draw counts as skinned when it has bones; the comparison adds 1 or 0 to the count.
    int SkinnedDraws() const {
        int count = 0;
        for (const MeshDraw& draw : world->Frame().meshes) {
            count += draw.boneCount > 0;
        }
        return count;
    }

    Runtime runtime;
    RenderWorld* world = nullptr;
};

TEST_F(RenderWorldTest, StaticMeshesMergeIntoOneDrawPerMaterial) {
    for (int i = 0; i < 10; ++i) {
        SceneObject& rock = Active().CreateObject("Rock");
        rock.SetLocalPosition({static_cast<float>(i), 0, 5});
        // Even i take rock and odd i take wood, five of each. The trailing true marks the renderer
        // as static, which is what lets it be merged.
        rock.AddBehaviour<MeshRenderer>("sphere", i % 2 == 0 ? "rock" : "wood", true);
    }
    // Shares its material with five of the rocks but is not marked static, so it keeps a draw of
    // its own: two batches plus the crate make three draws.
    Active().CreateObject("Crate").AddBehaviour<MeshRenderer>("box", "wood");
    world->BuildFrame(0);
    EXPECT_EQ(world->StaticBatchCount(), 2u);
    EXPECT_EQ(world->Frame().meshes.size(), 3u);

    // Turning one off rebuilds the batch without it.
    Active().FindRoot("Rock")->SetActive(false);
    world->BuildFrame(0);
    // Ten objects share the name "Rock". Whichever one was turned off, four others still use its
    // material, so neither batch disappears.
    EXPECT_EQ(world->StaticBatchCount(), 2u);
}

TEST_F(RenderWorldTest, CharacterIsOneSkinnedDrawWithItsBonesAsChildObjects) {
    SceneObject& soldier = Active().CreateObject("Soldier");
    soldier.SetLocalPosition({0, 0, 5});
    auto& body = soldier.AddBehaviour<SkinnedCharacterRenderer>("soldier");
    // Fatal on purpose: the bone lookups and matrix checks below mean nothing if the skeleton is
    // incomplete.
    ASSERT_EQ(body.BoneCount(), static_cast<std::size_t>(HumanBone::Count));
    SceneObject* hand = body.Bone(HumanBone::LeftHand);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->Name(), "LeftHand");
    EXPECT_EQ(soldier.Find("Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand"), hand);

    world->BuildFrame(0);
    ASSERT_EQ(SkinnedDraws(), 1);
    // The soldier is the only mesh in the scene, so the last draw is its own.
    const MeshDraw& draw = world->Frame().meshes.back();
    EXPECT_EQ(draw.boneCount, body.BoneCount());
    // In rest pose every skinning matrix is the identity.
    for (std::uint32_t i = 0; i < draw.boneCount; ++i) {
        // All skinned draws share one bone array in the frame; a draw owns the boneCount matrices
        // that start at firstBone.
        const glm::mat4& m = world->Frame().bones[draw.firstBone + i];
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                // glm indexes by column and then row, so c == r picks the diagonal.
                ASSERT_NEAR(m[c][r], c == r ? 1.0f : 0.0f, 1e-4f);
            }
        }
    }
    // Raising the hand moves its skinning matrix by the same amount.
    hand->SetLocalPosition(hand->LocalPosition() + glm::vec3(0, 0.5f, 0));
    world->BuildFrame(0);
    // The draw is looked up again because the reference taken earlier points into the list as it
    // was before this build. The left hand sits at offset 6 in the run of bones, and element
    // [3][1] is the y part of its translation.
    const glm::mat4& moved = world->Frame().bones[world->Frame().meshes.back().firstBone + 6];
    EXPECT_NEAR(moved[3][1], 0.5f, 1e-4f);
}

TEST_F(RenderWorldTest, ACharacterPreparedAsleepWakesWithTheBonesItMadeThen) {
    SceneObject& shelf = Active().CreateObject("Shelf");
    // Turned off before the soldier is added, so the soldier is asleep from the moment it exists.
    shelf.SetActive(false);
    SceneObject& soldier = Active().CreateObject("Soldier", &shelf);
    auto& body = soldier.AddBehaviour<SkinnedCharacterRenderer>("soldier");
    EXPECT_EQ(body.BoneCount(), 0u) << "asleep: nothing made yet";
    body.Prepare();
    ASSERT_EQ(body.BoneCount(), static_cast<std::size_t>(HumanBone::Count));
    SceneObject* hand = body.Bone(HumanBone::LeftHand);
    // The bone pointer and child count are recorded before waking. A skeleton built again on
    // waking would change one or the other.
    const std::size_t children = soldier.Children().size();
    shelf.SetActive(true);
    EXPECT_EQ(body.Bone(HumanBone::LeftHand), hand) << "waking makes no second skeleton";
    EXPECT_EQ(soldier.Children().size(), children);
    world->BuildFrame(0);
    EXPECT_EQ(SkinnedDraws(), 1);
}

TEST_F(RenderWorldTest, DistantCharactersDrawTheCoarserMesh) {
    SceneObject& near = Active().CreateObject("Near");
    near.SetLocalPosition({0, 0, 0});
    near.AddBehaviour<SkinnedCharacterRenderer>("soldier");
    SceneObject& far = Active().CreateObject("Far");
    // Seen from the camera at z = -10, this one is 50 units away and the near one is 10.
    far.SetLocalPosition({0, 0, 40});
    far.AddBehaviour<SkinnedCharacterRenderer>("soldier");
    world->BuildFrame(0);
    ASSERT_EQ(SkinnedDraws(), 2);
    const CharacterMesh& meshes = *world->FindCharacter("soldier");
    // The indices rely on the draws keeping the order in which the two characters were created.
    EXPECT_EQ(world->Frame().meshes[0].mesh, meshes.mesh);
    EXPECT_EQ(world->Frame().meshes[1].mesh, meshes.farHandle);
}

TEST_F(RenderWorldTest, ThingsOutsideTheViewAreNotDrawn) {
    SceneObject& behind = Active().CreateObject("Behind");
    behind.SetLocalPosition({0, 0, -40});
    behind.AddBehaviour<SkinnedCharacterRenderer>("archer");
    behind.AddBehaviour<MeshRenderer>("box", "wood");
    world->BuildFrame(0);
    EXPECT_TRUE(world->Frame().meshes.empty());
    // The archer's shadow has to be dropped along with its mesh.
    EXPECT_EQ(world->Frame().shadows.QuadCount(), 0u);
}

TEST_F(RenderWorldTest, DisabledAndDestroyedRenderersLeaveTheFrame) {
    SceneObject& a = Active().CreateObject("A");
    a.SetLocalPosition({0, 0, 5});
    auto& renderer = a.AddBehaviour<MeshRenderer>("box", "wood");
    SceneObject& b = Active().CreateObject("B");
    b.SetLocalPosition({1, 0, 5});
    b.AddBehaviour<MeshRenderer>("box", "wood");
    world->BuildFrame(0);
    EXPECT_EQ(world->Frame().meshes.size(), 2u);
    renderer.SetEnabled(false);
    world->BuildFrame(0);
    EXPECT_EQ(world->Frame().meshes.size(), 1u);
    // One frame passes between Destroy and the next build, so the test does not require the object
    // to vanish inside the call.
    runtime.Scenes().Destroy(b);
    Frames(1);
    world->BuildFrame(0);
    EXPECT_TRUE(world->Frame().meshes.empty());
    // A still exists with its renderer disabled, and the camera is still there too. Zero therefore
    // means that neither disabled renderers nor the camera are counted.
    EXPECT_EQ(world->BehaviourCount(), 0u);
}

TEST_F(RenderWorldTest, UnknownNamesAreLoggedAndDrawNothing) {
    // Must exist before the behaviours are added, or errors logged while adding them would be
    // missed.
    LogCapture log;
    Active().CreateObject("X").AddBehaviour<MeshRenderer>("teapot", "wood");
    Active().CreateObject("Y").AddBehaviour<SkinnedCharacterRenderer>("dragon");
    Active().CreateObject("Z").AddBehaviour<ParticleSystem>("fireworks");
    world->BuildFrame(0);
    EXPECT_TRUE(world->Frame().meshes.empty());
    // The counts are exact: adding the behaviour and building the frame may together report a bad
    // name only once.
    EXPECT_EQ(log.Count(LogLevel::Error, "\"teapot\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"dragon\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"fireworks\""), 1);
}

TEST_F(RenderWorldTest, ParticleSystemPlaysOnGameTimeAndEnds) {
    SceneObject& hit = Active().CreateObject("Hit");
    hit.SetLocalPosition({0, 1, 5});
    auto& effect = hit.AddBehaviour<ParticleSystem>("arrow_hit");
    EXPECT_FALSE(effect.IsAlive());
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    // No frame has been stepped since Play, so the first particles must be there at once.
    world->BuildFrame(0);
    EXPECT_GT(world->Frame().effects.QuadCount(), 0u);
    Frames(60); // a second: longer than any of its particles live
    EXPECT_FALSE(effect.IsAlive());
    world->BuildFrame(1);
    EXPECT_EQ(world->Frame().effects.QuadCount(), 0u);
}

TEST_F(RenderWorldTest, AnEffectPreparedAsleepPlaysAsOneMadeWhenItWakes) {
    // The same effect made as it wakes, and prepared asleep earlier while the game then went on
    // drawing random numbers: the same particles, and the same numbers left for the game.
    const auto play = [&](bool prepared) {
        // Both runs start from the same seed, so any difference comes from when the effect was
        // prepared.
        runtime.GetRandom().Seed(7);
        SceneObject& shelf = Active().CreateObject("Shelf");
        shelf.SetActive(false);
        SceneObject& hit = Active().CreateObject("Hit", &shelf);
        hit.SetLocalPosition({0, 1, 5});
        ParticleSystem* effect = nullptr;
        if (prepared) {
            effect = &hit.AddBehaviour<ParticleSystem>("arrow_hit");
            effect->Prepare();
            EXPECT_FALSE(effect->IsAlive());
        }
        // In the prepared run these draws come after Prepare, in the other before the effect is
        // made. The results can match only if preparing early does not shift the numbers seen by
        // the game or by the particles.
        for (int draw = 0; draw < 3; ++draw)
            runtime.GetRandom().Range(0, 100);
        if (!prepared)
            effect = &hit.AddBehaviour<ParticleSystem>("arrow_hit");
        shelf.SetActive(true);
        effect->Play();
        Frames(3);
        world->BuildFrame(0);
        std::vector<float> quads;
        for (const EffectVertex& vertex : world->Frame().effects.Vertices())
            quads.insert(quads.end(), {vertex.position.x, vertex.position.y, vertex.position.z});
        // The next random number is added as a probe: it differs if the two runs used up the
        // generator differently, even when the particles look alike.
        quads.push_back(float(runtime.GetRandom().Range(0, 1 << 20)));
        // Removes the effect and lets a frame pass, so the second run does not collect quads left
        // by the first.
        runtime.Scenes().Destroy(shelf);
        Frames(1);
        return quads;
    };
    const std::vector<float> woken = play(false);
    // The probe alone gives one entry, so more than one proves that particles were drawn.
    EXPECT_GT(woken.size(), 1u);
    EXPECT_EQ(play(true), woken);
}

TEST_F(RenderWorldTest, TrailFollowsItsObjectAndClearsOnReuse) {
    SceneObject& stone = Active().CreateObject("Stone");
    auto& trail = stone.AddBehaviour<TrailRenderer>();
    for (int i = 0; i < 10; ++i) {
        stone.SetLocalPosition({0, 1, 5.0f + i});
        Frames(1);
    }
    EXPECT_GE(trail.trail.PointCount(), 5);
    // Trail points age, so the build is given the runtime's own clock here instead of 0.
    world->BuildFrame(runtime.GetTime().time);
    EXPECT_EQ(world->Frame().effects.QuadCount(), static_cast<std::size_t>(trail.trail.PointCount() - 1));
    trail.Clear();
    // A jump of 30 units. Without the Clear above, a ribbon would stretch across it; with it there
    // is a single point, which has no neighbour to join.
    stone.SetLocalPosition({30, 1, 5});
    Frames(1);
    world->BuildFrame(runtime.GetTime().time);
    EXPECT_EQ(world->Frame().effects.QuadCount(), 0u);
}

TEST_F(RenderWorldTest, LineRendererDrawsItsPoints) {
    auto& line = Active().CreateObject("Preview").AddBehaviour<LineRenderer>();
    line.SetPositionCount(13);
    for (int i = 0; i < 13; ++i) {
        line.SetPosition(i, {0, 1, 2.0f + i});
    }
    world->BuildFrame(0);
    // Thirteen points have twelve gaps, with one quad for each.
    EXPECT_EQ(world->Frame().effects.QuadCount(), 12u);
}

TEST_F(RenderWorldTest, SceneCameraProjectsAtTheWorldsViewport) {
    world->SetViewport({800, 600});
    SceneCamera* camera = world->MainCamera();
    ASSERT_NE(camera, nullptr);
    // The point is level with the camera and straight ahead, so it lands in the middle of the 800
    // by 600 viewport. Screen z is the distance in front of the camera, 0 - (-10) = 10, and
    // ScreenToWorldPoint needs it to find the way back.
    const glm::vec3 screen = camera->WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(screen.x, 400, 1e-3f);
    EXPECT_NEAR(screen.y, 300, 1e-3f);
    EXPECT_NEAR(screen.z, 10, 1e-4f);
    const glm::vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.z, 0, 1e-4f);
}

} // namespace
} // namespace Engine
