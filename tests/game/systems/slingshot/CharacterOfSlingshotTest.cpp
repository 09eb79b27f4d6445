/*
 * Follows launched units from rag-doll to soldier. Shoot takes a rag-doll from its pool and puts a
 * CharacterOfSlingshotCreate on a new entity; the first Step turns that into a
 * CharacterOfSlingshot with a trail, whose subState goes from 0 in flight to 1 lying at rest and 2
 * standing up. In the end the entity is gone, and either a player's soldier has taken its place or
 * the unit was dropped without one. The tests move time in steps of 0.02 s and steer the system
 * through the speed of the hips' body.
 */
#include "ecs/PipelineReady.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/components/Idents.h"
#include "game/components/Projectiles.h"
#include "game/core/PlayerUpgradeService.h"
#include "game/core/pool/Pool.h"
#include "game/core/pool/TrailService.h"
#include "game/systems/combat/CombatFixture.h"
#include "game/systems/slingshot/CharacterOfSlingshotSystem.h"
#include "game/views/CharacterRagdollWrapper.h"
#include "game/views/TrailView.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

/// Launched units on the combat fixture's field: a rag-doll whose speed the test sets (its hips'
/// body), a trail, and the soldier template it becomes, all taken from and given back to the pools.
struct CharacterOfSlingshotTest : CombatTest::CombatFixture, ::testing::Test {
    CharacterOfSlingshotTest() {
        config.characters.ragdollLieDownDuration = 0.8f;
        upgradeConfig.hp.multiplier = 15;
        upgradeConfig.damage.multipler = 4;
        soldier = Template({.damage = 18, .health = 100}, "Swordsman");
        systems.Add<CharacterOfSlingshotSystem>();
        systems.Inject(Scenes())
            .Inject(runtime.GetTime())
            .Inject(gameService)
            .Inject(config)
            .Inject(pools)
            .Inject(trails)
            .Inject(upgrades);
        EXPECT_TRUE(EcsTests::InitAllSteps(systems));
    }

    /// A unit shot at `position`, as the shot leaves it for the launched-unit system.
    Ecs::Entity Shoot(const glm::vec3& position, float speed) {
        Engine::SceneObject& body = pools.ragdollPool.Instantiate(ragdollPrefab);
        body.SetPosition(position);
        CharacterRagdollWrapper* ragdoll = body.GetBehaviour<CharacterRagdollWrapper>();
        ragdoll->checkVelocityBody->SetVelocity({speed, 0, 0});
        const Ecs::Entity e = world.NewEntity();
        world.Get<CharacterOfSlingshotCreate>(e).Init(ragdoll, soldier.get(), &trailPrefab);
        return e;
    }
    // Call this after the first Step, which creates CharacterOfSlingshot. Get adds a component
    // that is missing, so an earlier call would attach a blank one with no rag-doll set.
    static void SetSpeed(Ecs::World& world, Ecs::Entity e, float speed) {
        world.Get<CharacterOfSlingshot>(e).characterRagdoll->checkVelocityBody->SetVelocity({speed, 0, 0});
    }
    // The runtime advances first, so the systems read the time and the body speeds of this frame.
    void Step() {
        Frames(1, dt);
        systems.Run();
    }
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest step: 0.96 / 0.02 may come out just under 48 in floats
        // and would otherwise be cut to 47.
        for (int i = 0; i < int(seconds / dt + 0.5f); ++i)
            Step();
    }
    /// The player's soldiers made so far.
    std::vector<Ecs::Entity> PlayerSoldiers() {
        std::vector<Ecs::Entity> found;
        for (Ecs::Entity e : world.Filter<Ecs::Inc<Character>>())
            if (world.Get<Character>(e).teamId == Idents::Team::PlayerId)
                found.push_back(e);
        return found;
    }
    int SubState(Ecs::Entity e) { return world.Get<CharacterOfSlingshot>(e).subState; }

    static constexpr float dt = 0.02f;
    Tavrine::PoolService pools{Scenes()};
    Tavrine::TrailService trails{Scenes()};
    UpgradeSaves upgradeSaves;
    UpgradeConfig upgradeConfig;
    // Built from the two members above, so it must be declared after them. Levels and multipliers
    // are set later, and the service is expected to follow them.
    PlayerUpgradeService upgrades{upgradeSaves, upgradeConfig};
    std::unique_ptr<Engine::Template> soldier;
    // The hips sit 0.2 m above the root and carry the body whose speed counts; the first test
    // looks for the trail at that height.
    Engine::Template ragdollPrefab{"TestRagdoll", [this](Engine::SceneObject& root) {
                                       auto& wrapper = root.AddBehaviour<CharacterRagdollWrapper>();
                                       Engine::SceneObject& hips = Scenes().CreateObject("Hips", &root);
                                       hips.SetLocalPosition({0, 0.2f, 0});
                                       wrapper.checkVelocityBody = &hips.AddBehaviour<Engine::Rigidbody>();
                                   }};
    Engine::Template trailPrefab{"TestTrail",
                                 [](Engine::SceneObject& root) { root.AddBehaviour<TrailView>(); }};
};

TEST_F(CharacterOfSlingshotTest, AUnitAtRestSettlesAfterOneSecondStandsAfterItsLieDownAndIsReplacedLater) {
    const Ecs::Entity unit = Shoot({2, 0, 3}, 0);
    Step();
    ASSERT_TRUE(world.Has<CharacterOfSlingshot>(unit));
    EXPECT_FALSE(world.Has<CharacterOfSlingshotCreate>(unit));
    Engine::SceneObject* trail = world.Get<CharacterOfSlingshot>(unit).trail.Get();
    ASSERT_NE(trail, nullptr);
    EXPECT_NEAR(trail->Position().y, 0.2f, 1e-4f) << "the trail starts at the body, in the scene root";
    // The Step above counts as well, so the checks from here on fall at about 0.98, 1.04, 1.80,
    // 1.86, 3.32 and 3.38 s after the shot.
    Seconds(0.96f);
    EXPECT_EQ(SubState(unit), 0) << "flying for the first second, even at rest";
    Seconds(0.06f);
    EXPECT_EQ(SubState(unit), 1);
    Seconds(0.76f);
    EXPECT_EQ(SubState(unit), 1) << "0.8 s at rest are not reached yet";
    Seconds(0.06f);
    ASSERT_EQ(SubState(unit), 2);
    // Standing up takes about 1.5 s: the unit has begun it by 1.86 s, is still there at 3.32 s and
    // has been replaced by 3.38 s.
    Seconds(1.46f);
    EXPECT_TRUE(world.IsAlive(unit));
    EXPECT_TRUE(PlayerSoldiers().empty());
    Seconds(0.06f);
    EXPECT_FALSE(world.IsAlive(unit));
    ASSERT_EQ(PlayerSoldiers().size(), 1u);
    EXPECT_FALSE(trail->ActiveInHierarchy()) << "the trail went back to its pool";
    EXPECT_EQ(gameService.teamATransforms.size(), 1u);
}

TEST_F(CharacterOfSlingshotTest, AMoveBeforeTheLieDownEndsRestartsTheRestCountAndAShiverDoesNot) {
    const Ecs::Entity unit = Shoot({0, 0, 0}, 0);
    Seconds(1.1f); // settling
    Seconds(0.3f);
    // A body at rest that shivers for two frames (as lying rag-dolls do) keeps counting.
    SetSpeed(world, unit, 0.4f);
    Step();
    Step();
    SetSpeed(world, unit, 0.05f);
    Step();
    EXPECT_GT(world.Get<CharacterOfSlingshot>(unit).timer, 0.3f);
    // A move that lasts, even at exactly the limit, starts the count again.
    SetSpeed(world, unit, 0.1f);
    // Five frames at 0.1 reset the timer where two frames at 0.4 did not, so it is the length of
    // the move that decides here and not its speed.
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(world.Get<CharacterOfSlingshot>(unit).timer, 0);
    SetSpeed(world, unit, 0.05f);
    // 0.7 s is short of the 0.8 s needed. Had the 0.3 s of earlier rest been kept, the sum of 1.0
    // s would already have started the stand-up.
    Seconds(0.7f);
    EXPECT_EQ(SubState(unit), 1) << "the rest before the move does not count";
    Seconds(0.3f);
    EXPECT_EQ(SubState(unit), 2);
}

TEST_F(CharacterOfSlingshotTest, TheSoldierCarriesTheUpgradesAndStandsOnTheMeshPointNearest) {
    upgradeSaves.hpLevel = 2;
    upgradeSaves.damageLevel = 3;
    // 0.5 m above the field: the sampled mesh point lies below the rag-doll's root.
    const Ecs::Entity unit = Shoot({4, 0.5f, -2}, 0);
    Seconds(4);
    ASSERT_FALSE(world.IsAlive(unit));
    const std::vector<Ecs::Entity> soldiers = PlayerSoldiers();
    ASSERT_EQ(soldiers.size(), 1u);
    // Two levels of 15 raise 100 to 130, and the soldier starts with full health at the raised
    // maximum. Three levels of 4 raise the damage from 18 to 30.
    EXPECT_EQ(world.Get<Health>(soldiers[0]).max, 100 + 2 * 15);
    EXPECT_EQ(world.Get<Health>(soldiers[0]).cur, 100 + 2 * 15);
    EXPECT_EQ(world.Get<Character>(soldiers[0]).damage, 18 + 3 * 4);
    const glm::vec3 at = Object(soldiers[0]).Position();
    EXPECT_NEAR(at.x, 4, 0.05f);
    EXPECT_NEAR(at.z, -2, 0.05f);
    EXPECT_LT(at.y, 0.3f) << "warped onto the mesh, not left in the air where the body lay";
    EXPECT_TRUE(View(soldiers[0]).navAgent->IsOnNavMesh());
}

TEST_F(CharacterOfSlingshotTest, UnitsThatNeverSettleOrLandOffTheMeshAreDroppedAndTheirObjectsRecycled) {
    struct Case {
        const char* name;
        glm::vec3 at;
        float speed;
        float lieDown;
        float droppedBy; ///< Seconds after the shot by which the unit is gone.
    };
    // The second unit rests normally and fails when its soldier should be placed, so it goes at
    // about the time a soldier would appear. The third flies 1 s, lies 8 s and would need 1.5 s
    // more to stand: 10.5 s, beyond the limit of 10 s.
    const Case cases[] = {
        {"never at rest: dropped at the 10 s limit", {0, 0, 0}, 3, 0.8f, 10.05f},
        {"off the field: more than 1 m from the mesh", {45, 0, 0}, 0, 0.8f, 3.4f},
        {"a stand-up that would end after 10 s", {0, 0, 0}, 0, 8.f, 10.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.characters.ragdollLieDownDuration = c.lieDown;
        const Ecs::Entity unit = Shoot(c.at, c.speed);
        Step();
        // Both references are taken while the unit lives and used after it is gone, which works
        // because the pools keep returned objects inactive instead of destroying them.
        Engine::SceneObject& body = world.Get<CharacterOfSlingshot>(unit).characterRagdoll->Object();
        Engine::SceneObject& trail = *world.Get<CharacterOfSlingshot>(unit).trail;
        // The two waits bracket the drop: a case with 10.05 s is checked just before 10 s and
        // again just after it.
        Seconds(c.droppedBy - 0.1f);
        EXPECT_TRUE(world.IsAlive(unit));
        Seconds(0.1f);
        EXPECT_FALSE(world.IsAlive(unit));
        EXPECT_TRUE(PlayerSoldiers().empty());
        EXPECT_FALSE(body.ActiveInHierarchy()) << "the rag-doll is back in its pool";
        EXPECT_FALSE(trail.ActiveInHierarchy()) << "the trail is back in its pool";
        EXPECT_EQ(&pools.ragdollPool.Instantiate(ragdollPrefab), &body) << "and is handed out again";
        // The rag-doll taken out for the check above goes back, so the pool has it ready for the
        // next case.
        pools.ragdollPool.Destroy(body);
    }
}

} // namespace
} // namespace Client
