/*
 * Takes a trail from the pool, gives it back and takes it again, checking that the second user
 * receives the same object with no points, offset or scale left from the first. The other test
 * passes a template that lacks the required view and counts the logged error. Both run on a scene
 * owned by the fixture.
 */
#include "game/core/pool/TrailService.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/views/TrailView.h"

#include <gtest/gtest.h>

namespace Tavrine {
namespace {

class TrailServiceTest : public ::testing::Test {
protected:
    Engine::Runtime runtime;
    Engine::SceneManager& scenes = runtime.Scenes();
    Engine::Template trailPrefab{"Trail", [](Engine::SceneObject& root) {
                                     root.AddBehaviour<Engine::TrailRenderer>();
                                     root.AddBehaviour<Client::TrailView>();
                                 }};
    // Members initialise in declaration order, so the runtime and the scene reference must stand
    // before the service that uses them.
    TrailService trails{scenes};
};

TEST_F(TrailServiceTest, AReusedTrailStartsEmptyUnderItsNewParent) {
    Engine::SceneObject& stone = scenes.CreateObject("stone");
    Engine::SceneObject& trail = trails.Instantiate(trailPrefab, &stone, {0, 0.5f, 0});
    Engine::TrailRenderer& renderer = *trail.GetBehaviour<Engine::TrailRenderer>();
    renderer.trail.Update({0, 0, 0}, 0.0);
    // A second position 5 units away gives the renderer points that the reuse then has to clear.
    renderer.trail.Update({0, 0, 5}, 0.1);
    ASSERT_GT(renderer.trail.PointCount(), 0);
    trail.SetLocalScale({3, 3, 3});

    trails.Destroy(trail);
    Engine::SceneObject& arrow = scenes.CreateObject("arrow");
    Engine::SceneObject& again = trails.Instantiate(trailPrefab, &arrow, {0, 0, -1});
    // The equal address proves reuse, and it is why `renderer` can still be read below.
    EXPECT_EQ(&again, &trail);
    EXPECT_EQ(renderer.trail.PointCount(), 0);
    EXPECT_EQ(again.Parent(), &arrow);
    EXPECT_EQ(again.LocalPosition(), glm::vec3(0, 0, -1));
    EXPECT_EQ(again.LocalScale(), glm::vec3(1));
}

TEST_F(TrailServiceTest, ATemplateWithoutATrailViewIsReported) {
    Engine::Template bare{"Bare", [](Engine::SceneObject&) {}};
    Engine::LogCapture log;
    trails.Instantiate(bare, nullptr, {});
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "has no TrailView"), 1);
}

} // namespace
} // namespace Tavrine
