/*
 * Exercises a pool that hands out objects built from templates and takes them back for reuse.
 * Instantiate prefers the idle instance recycled last and builds one when none is idle; Destroy
 * puts an instance to sleep in the container it came from, and Reserve builds sleeping ones ahead
 * of need. The outcome of a scene load is checked after a frame has run. The later tests add
 * physics, because an idle instance outlives its level and must still land on the ground of the
 * next.
 */
#include "game/core/pool/Pool.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace Tavrine {
namespace {

class PoolTest : public ::testing::Test {
protected:
    // Must stay the first member: members are built in this order, and scenes is a reference taken
    // from the runtime.
    Engine::Runtime runtime;
    Engine::SceneManager& scenes = runtime.Scenes();
    // The "mesh" child lets a test see that the build function has run on an instance.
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
    // Both instances are idle now, a below b, so the next two requests return b and then a.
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
    // The instance went back to the container of the pool that made it, although the other pool
    // was asked to destroy it. Asking second for a container it has not used yet gives one with
    // nothing idle.
    EXPECT_EQ(first.GetPoolContainer(stone).IdleCount(), 1u);
    EXPECT_EQ(second.GetPoolContainer(stone).IdleCount(), 0u);
}

TEST_F(PoolTest, AnObjectNoPoolMadeIsLoggedAndDestroyed) {
    Pool pool(scenes);
    Engine::SceneObject& stray = scenes.CreateObject("stray");
    // Once the object is gone, the plain reference must not be used, but an ObjectRef can still be
    // asked whether it is alive.
    Engine::ObjectRef ref = &stray;
    Engine::LogCapture log;
    pool.Destroy(stray);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Invalid Object for pool"), 1);
    EndFrame();
    EXPECT_FALSE(ref.Alive());
}

/// Counts the moments of its life, to tell an instance that woke from one built asleep.
struct Wakes : Engine::Behaviour {
    // Static, so instances share it and it keeps its value from one test to the next; a test has
    // to reset it before counting.
    static inline int awakened = 0;
    void Awake() override { ++awakened; }
};

TEST_F(PoolTest, ReservedInstancesSleepUntilTakenAndWakeAsNewOnes) {
    Wakes::awakened = 0;
    Engine::Template woken{"Woken", [](Engine::SceneObject& root) { root.AddBehaviour<Wakes>(); }};
    Pool pool(scenes);
    pool.Reserve(woken, 3);
    pool.Reserve(woken, 2); // already enough idle: builds nothing
    EXPECT_EQ(pool.GetPoolContainer(woken).IdleCount(), 3u);
    EXPECT_EQ(Wakes::awakened, 0) << "built asleep";
    Engine::SceneObject& taken = pool.Instantiate(woken);
    EXPECT_EQ(Wakes::awakened, 1);
    EXPECT_TRUE(taken.ActiveInHierarchy());
    EXPECT_EQ(taken.Parent(), nullptr);
    EXPECT_EQ(&taken.GetScene(), &scenes.Active());
    pool.Destroy(taken);
    // Two were left idle and the returned one makes three, so this builds nothing.
    pool.Reserve(woken, 3);
    EXPECT_EQ(pool.GetPoolContainer(woken).IdleCount(), 3u) << "a recycled one counts as idle";
    EXPECT_EQ(&pool.Instantiate(woken), &taken) << "the recycled one is taken first";
    EXPECT_EQ(Wakes::awakened, 1) << "it woke once, when first taken";
}

TEST_F(PoolTest, IdleInstancesSurviveSceneLoads) {
    scenes.Register("Level", [](Engine::Scene&) {});
    Pool pool(scenes);
    Engine::SceneObject& s = pool.Instantiate(stone);
    Engine::ObjectRef ref = &s;
    pool.Destroy(s);
    scenes.LoadScene("Level");
    EndFrame();
    // Stops the test here if the load took the instance with it, before Get is used on a dead
    // reference.
    ASSERT_TRUE(ref.Alive());
    EXPECT_EQ(&pool.Instantiate(stone), ref.Get());
}

class PooledBodyTest : public PoolTest {
protected:
    void SetUp() override {
        Engine::PhysicsWorld::Install(runtime, {});
        scenes.Register("Level", [](Engine::Scene& scene) {
            Engine::SceneObject& ground = scene.CreateObject("ground");
            // A box 1 high centred at -0.5 has its top at height 0, so a ball of radius 0.2 comes
            // to rest with its centre at 0.2, the height the tests expect.
            ground.SetPosition({0, -0.5f, 0});
            ground.AddBehaviour<Engine::Collider>().SetBox({20, 1, 20});
        });
        scenes.LoadScene("Level");
        EndFrame();
    }
    /// Drops a ball from the pool from 2 m and lets it settle; returns its height.
    float DropAndSettle(Engine::SceneObject& b) {
        b.SetPosition({0, 2, 0});
        // A recycled body may still carry speed from its last use, so each drop starts from rest.
        // The 90 frames that follow amount to 1.5 seconds.
        b.GetBehaviour<Engine::Rigidbody>()->SetVelocity({0, 0, 0});
        for (int i = 0; i < 90; ++i)
            EndFrame();
        return b.Position().y;
    }

    Engine::Template ball{"Ball", [](Engine::SceneObject& root) {
                              root.AddBehaviour<Engine::Collider>().SetSphere(0.2f);
                              root.AddBehaviour<Engine::Rigidbody>();
                          }};
};

TEST_F(PooledBodyTest, AReusedBodyMeetsTheGroundOfTheLevel) {
    Pool pool(scenes);
    Engine::SceneObject& first = pool.Instantiate(ball);
    EXPECT_NEAR(DropAndSettle(first), 0.2f, 0.05f);
    pool.Destroy(first);
    EndFrame();
    Engine::SceneObject& reused = pool.Instantiate(ball);
    // Without this the test could pass on a newly built ball and say nothing about reuse.
    ASSERT_EQ(&reused, &first);
    EXPECT_EQ(&reused.GetScene(), &scenes.Active());
    EXPECT_NEAR(DropAndSettle(reused), 0.2f, 0.05f);
}

TEST_F(PooledBodyTest, AReservedBodyMeetsTheGroundOfALevelLoadedAfterIt) {
    Pool pool(scenes);
    // The ball is built while the first level is active and first used in the next one. It has to
    // join the new level's physics world when taken, or it would meet no ground there.
    pool.Reserve(ball, 1);
    scenes.LoadScene("Level");
    EndFrame();
    Engine::SceneObject& reserved = pool.Instantiate(ball);
    EXPECT_EQ(&reserved.GetScene(), &scenes.Active());
    EXPECT_NEAR(DropAndSettle(reserved), 0.2f, 0.05f);
}

TEST_F(PooledBodyTest, AnInstanceInUseWhenTheLevelEndsIsUnloadedWithIt) {
    Pool pool(scenes);
    Engine::SceneObject& idle = pool.Instantiate(ball);
    pool.Destroy(idle);
    Engine::ObjectRef inUse = &pool.Instantiate(ball); // taken back out of the persistent holder
    scenes.LoadScene("Level");
    EndFrame();
    // idle and inUse are the same object. Taking it out again placed it in the level, so it ends
    // with the level, unlike an instance that is asleep in the pool during a load. The pool must
    // then build a new one and not hand back the dead one.
    EXPECT_FALSE(inUse.Alive());
    Engine::SceneObject& fresh = pool.Instantiate(ball);
    EXPECT_EQ(&fresh.GetScene(), &scenes.Active());
    EXPECT_NEAR(DropAndSettle(fresh), 0.2f, 0.05f);
}

// The rag-dolls of launched units: recycled in one level, taken again in the next, whose world is
// another (the first level's is gone with it).
TEST_F(PooledBodyTest, ABodyRecycledInALevelBeforeMeetsTheGroundOfTheNextLevel) {
    Pool pool(scenes);
    // A body with a second, smaller one jointed to it 0.4 above. The root's Rigidbody has to be
    // added before the limb's Joint, which looks it up to connect to it.
    Engine::Template joined{"Joined", [](Engine::SceneObject& root) {
                                root.AddBehaviour<Engine::Collider>().SetSphere(0.2f);
                                root.AddBehaviour<Engine::Rigidbody>();
                                Engine::SceneObject& limb = root.GetScene().CreateObject("limb", &root);
                                limb.SetLocalPosition({0, 0.4f, 0});
                                limb.AddBehaviour<Engine::Collider>().SetSphere(0.1f);
                                limb.AddBehaviour<Engine::Rigidbody>();
                                limb.AddBehaviour<Engine::Joint>().SetConnectedBody(
                                    root.GetBehaviour<Engine::Rigidbody>());
                            }};
    Engine::SceneObject& first = pool.Instantiate(joined);
    EXPECT_NEAR(DropAndSettle(first), 0.2f, 0.05f);
    pool.Destroy(first);
    scenes.LoadScene("Level");
    EndFrame();
    Engine::SceneObject& reused = pool.Instantiate(joined);
    ASSERT_EQ(&reused, &first);
    EXPECT_EQ(&reused.GetScene(), &scenes.Active());
    EXPECT_NEAR(DropAndSettle(reused), 0.2f, 0.05f);
    // The height above is that of the root alone; the count shows that the limb has joined the new
    // world as well.
    EXPECT_GE(Engine::PhysicsWorld::Of(scenes.Active()).ObjectCount(), 3)
        << "the ground, the body and its limb";
}

} // namespace
} // namespace Tavrine
