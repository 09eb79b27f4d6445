/*
 * Follows hits from the Damage component to health, event and bar. Hit adds to an entity's Damage;
 * Run then lets DamageSystem lower Health, mark Ai::selfHit and raise HealthZeroEvent at zero,
 * lets HealthBarSystem update the bars, and removes the Damage. Hits must be dealt before Run, and
 * a further Run without hits leaves health as it was.
 */
#include "game/systems/combat/DamageSystem.h"

#include "game/components/Combat.h"
#include "game/systems/combat/CombatFixture.h"
#include "game/systems/combat/HealthBarSystem.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

/// Damage applied as the level applies it: the damage step, the bars, then the frame's removal.
struct DamageSystemTest : CombatTest::CombatFixture, ::testing::Test {
    DamageSystemTest() {
        systems.Add<DamageSystem>();
        systems.Add<HealthBarSystem>();
        systems.Inject(*sceneData);
        // Registered last, so Damage is still there for both systems in the frame it was dealt,
        // and gone before the next one.
        systems.DelHere<Damage>();
        EXPECT_TRUE(EcsTests::InitAllSteps(systems));
    }
    // Get adds the component on the first hit; later hits of the frame add to the same amount.
    void Hit(Ecs::Entity e, std::int32_t amount) { world.Get<Damage>(e).amount += amount; }
    void Run() {
        // This pipeline has no step that removes the event, so it is cleared here, and an event
        // seen afterwards comes from this run.
        world.DelAll<HealthZeroEvent>();
        systems.Run();
    }
};

TEST_F(DamageSystemTest, EveryHitOfAFrameLowersHealthOnceAndZeroRaisesItsEventOnce) {
    struct Case {
        const char* name;
        std::int32_t cur;
        std::vector<std::int32_t> hits;
        std::int32_t after;
        bool zero;
    };
    // Hits are summed first: 10 + 15 + 20 = 45 takes 100 to 55 and 45 to exactly 0. Health stops
    // at 0, so 5 - 500 gives 0. The last case shows that the event depends on being hit while at
    // zero, not on the step down to it.
    const Case cases[] = {
        {"two blows and a stone", 100, {10, 15, 20}, 55, false},
        {"the same three on 45", 45, {10, 15, 20}, 0, true},
        {"exactly to zero", 10, {10}, 0, true},
        {"one short", 10, {9}, 1, false},
        {"never below zero", 5, {500}, 0, true},
        {"a hit of 0 on a dead one raises again", 0, {0}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ecs::Entity e = Spawn(1, {0, 0, 0});
        world.Get<Health>(e).cur = c.cur;
        for (std::int32_t hit : c.hits)
            Hit(e, hit);
        Run();
        EXPECT_EQ(world.Get<Health>(e).cur, c.after);
        EXPECT_EQ(world.Has<HealthZeroEvent>(e), c.zero);
        EXPECT_TRUE(world.Get<Ai>(e).selfHit);
        EXPECT_FALSE(world.Has<Damage>(e)) << "applied once, then gone with the frame";
        Run();
        EXPECT_EQ(world.Get<Health>(e).cur, c.after) << "a second frame without hits changes nothing";
    }
}

TEST_F(DamageSystemTest, TheDoorIsHurtLikeASoldierAndDamageWithoutHealthIsLeftAlone) {
    // The door has Health but no Character or Ai, so damage must work without those two.
    const Ecs::Entity door = Door({0, 0, 0}, 30);
    const Ecs::Entity stone = world.NewEntity();
    Hit(door, 30);
    Hit(stone, 30);
    Run();
    EXPECT_EQ(world.Get<Health>(door).cur, 0);
    EXPECT_TRUE(world.Has<HealthZeroEvent>(door));
    EXPECT_FALSE(world.IsAlive(stone)) << "its damage went with the frame, and the entity with it";
}

TEST_F(DamageSystemTest, BarsFollowOnlyTheCharactersHitThisFrame) {
    const Ecs::Entity hit = Spawn(0, {0, 0, 0});
    const Ecs::Entity spared = Spawn(0, {2, 0, 0});
    world.Get<Health>(spared).cur = 50; // changed without a hit: its bar is not touched
    Hit(hit, 25);
    Run();
    EXPECT_FLOAT_EQ(world.Get<HealthBar>(hit).view->fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(world.Get<HealthBar>(spared).view->fillAmount(), 1);
    // Health is 75 by now; the 500 takes it to 0, not below, and the bar shows 0 / 100.
    Hit(hit, 500);
    Run();
    EXPECT_FLOAT_EQ(world.Get<HealthBar>(hit).view->fillAmount(), 0) << "a bar of the dead shows 0";
}

TEST_F(DamageSystemTest, ABarWhoseMaximumIsZeroShowsZero) {
    const Ecs::Entity e = Spawn(0, {0, 0, 0});
    world.Get<Health>(e) = {0, 0};
    // A hit of 0 is still a hit, and without one the bar would not be updated. Dividing 0 by 0
    // gives no number, so a zero maximum needs its own answer.
    Hit(e, 0);
    Run();
    EXPECT_FLOAT_EQ(world.Get<HealthBar>(e).view->fillAmount(), 0);
}

} // namespace
} // namespace Client
