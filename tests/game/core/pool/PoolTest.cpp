#include "game/core/pool/Pool.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace Tavrine {
namespace {

class PoolTest : public ::testing::Test {
protected:
    Engine::Runtime runtime;
    Engine::SceneManager& scenes = runtime.Scenes();
    Engine::Template stone{"Stone",
                           [](Engine::SceneObject& root) { root.GetScene().CreateObject("mesh", &root); }};
    Engine::Template arrow{"Arrow", [](Engine::SceneObject&) {}};

    void EndFrame() { runtime.Frame(1.f / 60, 1.f / 60, false); }
};

TEST_F(PoolTest, ReuseIsLastInFirstOut) {
    Pool pool(scenes);
    Engine::SceneObject& a = pool.Instantiate(stone);
    Engine::SceneObject& b = pool.Instantiate(stone);
    EXPECT_NE(&a, &b);
    EXPECT_NE(a.Find("mesh"), nullptr);
    EXPECT_TRUE(a.ActiveInHierarchy());
    pool.Destroy(a);
    pool.Destroy(b);
    EXPECT_FALSE(a.ActiveInHierarchy());
    EXPECT_EQ(pool.GetPoolContainer(stone).IdleCount(), 2u);
    EXPECT_EQ(&pool.Instantiate(stone), &b);
    EXPECT_EQ(&pool.Instantiate(stone), &a);
    EXPECT_EQ(pool.GetPoolContainer(stone).IdleCount(), 0u);
}

TEST_F(PoolTest, RecycledInstancesReturnToTheirOwnContainerWhicheverPoolIsUsed) {
    Pool first(scenes), second(scenes);
    Engine::SceneObject& s = first.Instantiate(stone);
    second.Instantiate(arrow); // second has its own containers
    second.Destroy(s);
    EXPECT_EQ(first.GetPoolContainer(stone).IdleCount(), 1u);
    EXPECT_EQ(second.GetPoolContainer(stone).IdleCount(), 0u);
}

TEST_F(PoolTest, AnObjectNoPoolMadeIsLoggedAndDestroyed) {
    Pool pool(scenes);
    Engine::SceneObject& stray = scenes.CreateObject("stray");
    Engine::ObjectRef ref = &stray;
    Engine::LogCapture log;
    pool.Destroy(stray);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Invalid Object for pool"), 1);
    EndFrame();
    EXPECT_FALSE(ref.Alive());
}

TEST_F(PoolTest, IdleInstancesSurviveSceneLoads) {
    scenes.Register("Level", [](Engine::Scene&) {});
    Pool pool(scenes);
    Engine::SceneObject& s = pool.Instantiate(stone);
    Engine::ObjectRef ref = &s;
    pool.Destroy(s);
    scenes.LoadScene("Level");
    EndFrame();
    ASSERT_TRUE(ref.Alive());
    EXPECT_EQ(&pool.Instantiate(stone), ref.Get());
}

} // namespace
} // namespace Tavrine
