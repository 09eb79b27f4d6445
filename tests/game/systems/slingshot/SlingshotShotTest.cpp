/*
 * Plays whole shots through the fixture's level: loading, aiming, flight, landing and reloading,
 * under both control schemes. Each test makes its slingshot, waits for the first load, sends
 * pointer events and then counts the projectile components in the world or looks at the view.
 * Timings come from the view's own durations with small margins, so they follow the content when
 * it is changed.
 */
#include "engine/physics/Rigidbody.h"
#include "game/systems/slingshot/SlingshotFixture.h"
#include "game/views/ProjectileStone.h"
#include "game/views/TrajectoryLine.h"

#include <glm/geometric.hpp>

namespace Client::Test {
namespace {

using namespace Components;

class SlingshotShotTest : public SlingshotFixture {
protected:
    /// A quick tap, then as long as the scheme holds the slingshot stretched.
    void TapAndFire() {
        // The press gets a frame of its own, so the scheme sees it before the release. The wait
        // then runs 0.05 s, or three frames, past the least stretched time, when a held tap has
        // been fired.
        Press();
        Frames(1);
        Release();
        Seconds(view->stretchedStateDurationMin + 0.05f);
    }
    // The point where a loaded projectile should rest: half a unit along the rabberPoint's own z
    // axis, so it follows the turn of the sling.
    glm::vec3 SlingPlace() {
        const Engine::SceneObject& rabber = *view->rabberPoint;
        return rabber.Position() + rabber.TransformDirection({0, 0, 0.5f});
    }
    std::vector<View::ProjectileStone*> FlyingStones() {
        std::vector<View::ProjectileStone*> stones;
        for (Ecs::Entity e : world->Filter<Ecs::Inc<ProjectileStone>>())
            stones.push_back(world->Get<ProjectileStone>(e).view.Get());
        return stones;
    }
};

TEST_F(SlingshotShotTest, TheFirstStoneIsLoadedOneCooldownAfterTheStartAndHeldStillInTheSling) {
    MakeSlingshot();
    // The two waits put the checks 0.1 s before and 0.1 s after the end of the cooldown.
    Seconds(view->cooldownDuration - 0.1f);
    EXPECT_FALSE(Loaded());
    Seconds(0.2f);
    ASSERT_TRUE(Loaded());
    ASSERT_EQ(Sling().projectlineTransforms.size(), 1u);
    Engine::SceneObject& stone = *Sling().projectlineTransforms[0];
    EXPECT_TRUE(stone.GetBehaviour<Engine::Rigidbody>()->IsKinematic());
    Seconds(5); // a held stone neither falls nor gathers speed
    EXPECT_NEAR(glm::distance(stone.Position(), SlingPlace()), 0.f, 1e-4f);
    EXPECT_NEAR(glm::length(stone.GetBehaviour<Engine::Rigidbody>()->Velocity()), 0.f, 1e-4f);
}

TEST_F(SlingshotShotTest, SchemeAHoldsAQuickTapUntilTheLeastStretchedTimeThenFires) {
    MakeSlingshot();
    UntilLoaded();
    Press();
    Frames(1);
    Release();
    // This check falls short of the least stretched time; the further 0.15 s carries the test
    // about 0.05 s past it.
    Seconds(view->stretchedStateDurationMin - 0.1f);
    EXPECT_EQ(Count<ProjectileStone>(), 0u);
    EXPECT_TRUE(view->trajectoryView->Object().ActiveSelf());
    Seconds(0.15f);
    EXPECT_EQ(Count<ProjectileStone>(), 1u);
    // The cursor moves on with the shot itself, not when the next item is loaded.
    EXPECT_EQ(Sling().queueId, 1);
    EXPECT_TRUE(Reloading());
    EXPECT_FALSE(view->trajectoryView->Object().ActiveSelf());
}

TEST_F(SlingshotShotTest, StoneArrowStoneEachLandAndTheReusedStoneBurstsToo) {
    MakeSlingshot();
    UntilLoaded();
    // Kept before the shot so that the third load can be compared with it; the same object coming
    // back shows that it was pooled.
    Engine::ObjectRef firstStone = Sling().projectlineTransforms[0];
    TapAndFire();
    Seconds(2);
    EXPECT_EQ(Count<ProjectileStone>(), 0u) << "the first stone burst on the ground";

    UntilLoaded();
    EXPECT_EQ(Sling().queueType, PlayerLockItemConfig::Type::Arrow);
    TapAndFire();
    Seconds(2);
    EXPECT_EQ(Count<Arrow>(), 0u);
    EXPECT_EQ(Count<ArrowRemove>(), 1u) << "the arrow stuck in the ground";

    // The fresh save unlocks two items, so after stone and arrow the cursor wraps to the stone.
    UntilLoaded();
    EXPECT_EQ(Sling().queueType, PlayerLockItemConfig::Type::Stone);
    EXPECT_EQ(Sling().projectlineTransforms[0].Get(), firstStone.Get()) << "the stone comes from the pool";
    TapAndFire();
    // Guards the check after it: a count of zero proves a landing only if the stone was in flight
    // first.
    ASSERT_EQ(Count<ProjectileStone>(), 1u);
    Seconds(2);
    EXPECT_EQ(Count<ProjectileStone>(), 0u) << "the reused stone met the ground";
    Seconds(10);
    EXPECT_EQ(Count<ArrowRemove>(), 0u) << "the stuck arrow was cleared on its timer";
}

TEST_F(SlingshotShotTest, APressWhileReloadingFiresNothingAndKeepsTheItemDue) {
    MakeSlingshot();
    UntilLoaded();
    TapAndFire();
    ASSERT_TRUE(Reloading());
    Seconds(0.2f);
    TapAndFire(); // still inside the 2 s cooldown
    // Still 1 from the first shot, so the ignored tap did not skip the arrow.
    EXPECT_EQ(Sling().queueId, 1);
    EXPECT_EQ(Count<Arrow>(), 0u);
    UntilLoaded();
    EXPECT_EQ(Sling().queueType, PlayerLockItemConfig::Type::Arrow);
}

TEST_F(SlingshotShotTest, EveryUnitsLevelAddsAProjectileUpToTheUpgradesCap) {
    struct Case {
        int unitsLevel;
        std::size_t loaded;
    };
    const int cap = assets->config.upgradePopupConfig.unitsMaxLevel;
    // The load is the level plus one, held to the cap: level 0 gives 1, level 2 gives 3, and
    // 100000 gives the cap itself.
    for (const Case& c : {Case{0, 1}, Case{2, 3}, Case{100000, std::size_t(cap)}}) {
        SCOPED_TRACE(c.unitsLevel);
        upgradeSaves.unitsLevel = c.unitsLevel;
        // FlyingStones looks at the whole world, so stones from the previous case would be counted
        // with this one's.
        for (Ecs::Entity e : world->Filter<Ecs::Inc<ProjectileStone>>())
            world->DelEntity(e);
        MakeSlingshot();
        UntilLoaded();
        EXPECT_EQ(Sling().projectlineTransforms.size(), c.loaded);
        const glm::vec3 forward = view->Object().Forward();
        TapAndFire();
        const auto stones = FlyingStones();
        ASSERT_EQ(stones.size(), c.loaded);
        // The first flies along the slingshot at its force; the others scatter by up to 10 degrees.
        const glm::vec3 first = stones[0]->rigidbody->Velocity();
        // TapAndFire runs on for a few frames after the shot, so speed and angle are checked with
        // a margin: 0.5 on the speed and 10.5 degrees for a scatter of 10.
        EXPECT_NEAR(glm::length(first), view->throwForce, 0.5f);
        for (View::ProjectileStone* stone : stones) {
            const glm::vec3 v = stone->rigidbody->Velocity();
            // Rounding can bring the dot product of two unit vectors just above 1, for which acos
            // gives NaN; the min prevents that.
            EXPECT_LE(glm::degrees(std::acos(std::min(1.f, glm::dot(glm::normalize(v), forward)))), 10.5f);
        }
        // The next case makes its own slingshot, and two in one world would both answer the tap.
        world->DelEntity(slingshot);
    }
}

TEST_F(SlingshotShotTest, SchemeBStandsStretchedWhileChargedAndFiresOnRelease) {
    MakeSlingshot(PlayerControllType::B);
    UntilLoaded();
    EXPECT_TRUE(view->IsStretched());
    EXPECT_TRUE(view->trajectoryView->Object().ActiveSelf());
    Press();
    Frames(2);
    EXPECT_FALSE(world->Get<CameraControll>(slingshot).isLock) << "holding turns the camera";
    Release();
    Frames(1);
    EXPECT_EQ(Count<ProjectileStone>(), 1u);
    EXPECT_TRUE(world->Get<CameraControll>(slingshot).isLock);
    EXPECT_FALSE(view->trajectoryView->Object().ActiveSelf());
    // The cooldown has only just begun here, so this second press and release must leave the
    // cursor at 1.
    Press();
    Frames(1);
    Release();
    Frames(1);
    EXPECT_EQ(Sling().queueId, 1) << "a release while reloading does nothing";
}

TEST_F(SlingshotShotTest, ASaveThatUnlocksNothingStillShootsTheFirstItem) {
    // Set before MakeSlingshot, because the queue is built from the save on the next run.
    playerSaves.openUnitsCount = 0;
    MakeSlingshot();
    UntilLoaded();
    EXPECT_EQ(world->Get<SlingshotQueue>(slingshot).Count(), 1);
    for (int shot = 0; shot < 2; ++shot) {
        TapAndFire();
        // With one item in the queue the cursor wraps from 0 to 0, so the same item is loaded
        // after each shot.
        EXPECT_EQ(Sling().queueId, 0);
        UntilLoaded();
    }
}

} // namespace
} // namespace Client::Test
