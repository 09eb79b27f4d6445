/*
 * Queues blows as CharacterDamagePrepare requests, runs the system once and checks what comes of
 * them: Damage on the target of a melee attacker, an Arrow entity for a Remote one, nothing for an
 * attacker that is deleted or of type None. Blow makes the request, systems.Run turns it into a
 * result and then drops it, and Arrows() collects the shots. A scenario therefore queues its blows
 * before the run and reads components after it.
 */
#include "game/systems/combat/CharacterDamagePrepareSystem.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "game/components/Combat.h"
#include "game/components/Projectiles.h"
#include "game/systems/GameExtension.h"
#include "game/systems/combat/CombatFixture.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

struct CharacterDamagePrepareSystemTest : CombatTest::CombatFixture, ::testing::Test {
    CharacterDamagePrepareSystemTest() {
        Engine::SceneObject& fx = Scenes().CreateObject("BlowFx");
        sceneData->characterBlowFx = &fx.AddBehaviour<Engine::ParticleSystem>("blow");
        systems.Add<CharacterDamagePrepareSystem>();
        systems.Inject(*sceneData);
        // Comes after the system in the pipeline: a request must live until the system has read
        // it, and be gone before the next run, or the same blow would count twice.
        systems.DelHere<CharacterDamagePrepare>();
        EXPECT_TRUE(EcsTests::InitAllSteps(systems));
    }
    void Blow(Ecs::Entity attacker, Ecs::Entity target, std::int32_t amount) {
        // A target without a Character is taken for the door, so Door() must have filled
        // gameService.doorTarget before such a blow.
        Engine::ObjectRef transform = world.Has<Character>(target) ? Engine::ObjectRef(&Object(target))
                                                                   : gameService.doorTarget.transform;
        // Each blow sits on an entity of its own, so two blows at one target in the same frame
        // stay two requests.
        world.Get<CharacterDamagePrepare>(world.NewEntity()).Init(target, transform, attacker, amount);
    }
    std::vector<Arrow> Arrows() {
        std::vector<Arrow> arrows;
        for (Ecs::Entity e : world.Filter<Ecs::Inc<Arrow>>())
            arrows.push_back(world.Get<Arrow>(e));
        return arrows;
    }
};

TEST_F(CharacterDamagePrepareSystemTest, AMeleeBlowHurtsItsTargetAndShowsTheEffectAtTheBlowPoint) {
    const Ecs::Entity a = Spawn(0, {0, 0, 0});
    const Ecs::Entity b = Spawn(0, {4, 0, 0});
    const Ecs::Entity target = Spawn(1, {0, 0, 1});
    // The blow points hang at local {0, 1.2, 0.7}, so a's is near x = 0 and b's near x = 4; the
    // effect's final place tells which blow moved it last.
    Object(b).SetPosition({4, 0, 0});
    Blow(a, target, 10);
    Blow(b, target, 15);
    systems.Run();
    // One Damage component gathers both blows, 10 + 15 = 25, so the second has to add to the
    // first.
    EXPECT_EQ(world.Get<Damage>(target).amount, 25);
    EXPECT_EQ(sceneData->characterBlowFx->Object().Position(), View(b).blowPoint->Position())
        << "the one effect moves to the last blow";
    EXPECT_EQ(world.Count<CharacterDamagePrepare>(), 0u);
}

TEST_F(CharacterDamagePrepareSystemTest, BlowsOfTheDeadAndOfNoneAttackersDoNothing) {
    const Ecs::Entity none = Spawn(0, {0, 0, 0}, {.attack = UnitAttackType::None});
    const Ecs::Entity dead = Spawn(0, {1, 0, 0});
    const Ecs::Entity target = Spawn(1, {0, 0, 1});
    Blow(none, target, 0);
    Blow(dead, target, 10);
    // Deleted after its blow is queued, so the request refers to an attacker that is gone by the
    // time the system runs.
    world.DelEntity(dead);
    systems.Run();
    EXPECT_FALSE(world.Has<Damage>(target));
    EXPECT_TRUE(Arrows().empty());
}

TEST_F(CharacterDamagePrepareSystemTest, ARangedBlowLeadsAMovingTargetOnlyFromThreeMetres) {
    struct Case {
        const char* name;
        float distance;
        bool led;
    };
    for (const Case& c : {Case{"close", 2.4f, false}, Case{"far", 6, true}}) {
        SCOPED_TRACE(c.name);
        // No step in this pipeline removes arrows, and the check below wants exactly one.
        world.DelAll<Arrow>();
        const Ecs::Entity archer = Spawn(0, {0, 0, 0}, {.attack = UnitAttackType::Remote});
        const Ecs::Entity target = Spawn(1, {0, 0, c.distance});
        // The walk goes along x while z stays put, so the distance grows from c.distance. Starting
        // at 2.4 m leaves room for 1.8 m of walking before 3 m is reached on the ground (2.4² +
        // 1.8² = 3²).
        View(target).navAgent->SetDestination({20, 0, c.distance});
        Frames(30); // the target walks across
        const glm::vec3 velocity = View(target).navAgent->Velocity();
        // With a target at rest the led and the direct aim would coincide, and the two cases could
        // not be told apart.
        ASSERT_GT(glm::length(velocity), 0.5f);
        Blow(archer, target, 7);
        systems.Run();
        const std::vector<Arrow> arrows = Arrows();
        ASSERT_EQ(arrows.size(), 1u);
        const Arrow& arrow = arrows[0];
        EXPECT_EQ(arrow.position, View(archer).blowPoint->Position());
        EXPECT_EQ(arrow.teamId, 0);
        EXPECT_EQ(arrow.damage, 7);
        EXPECT_TRUE(arrow.useGravity);
        EXPECT_EQ(arrow.config, View(archer).projectile.get());
        // Where the arc comes down at the aim's height: the lead moves it along the target's walk.
        const glm::vec3 aim =
            Object(target).Position() + (c.led ? velocity : glm::vec3(0)) + glm::vec3(0, 1.3f, 0);
        // The last argument is a tenth of the distance to where the target stands, not to the led
        // aim: about 0.6 for a target 6 m away.
        const glm::vec3 expected = Systems::GameExtension::GetVelocityForThrow(
            arrow.position, aim, Engine::PhysicsWorld::Of(Scenes().Active()).Gravity().y,
            glm::distance(arrow.position, Object(target).Position()) * 0.1f);
        EXPECT_NEAR(glm::distance(arrow.velocity, expected), 0, 1e-3f);
        EXPECT_EQ(world.Has<Damage>(target), false) << "the arrow deals the damage when it hits";
    }
}

TEST_F(CharacterDamagePrepareSystemTest, AShotAtTheDoorFliesAndABrokenArcIsNotLaunched) {
    Door({0, 0, 8});
    const Ecs::Entity archer = Spawn(1, {0, 0, 0}, {.attack = UnitAttackType::Remote});
    Blow(archer, gameService.doorTarget.entity, 7);
    systems.Run();
    ASSERT_EQ(Arrows().size(), 1u);
    // The door stands at z = 8 and the archer at the origin, so the arrow has to leave towards
    // positive z.
    EXPECT_GT(Arrows()[0].velocity.z, 0);

    world.DelAll<Arrow>();
    Engine::PhysicsWorld::Of(Scenes().Active()).SetGravity({0, 0, 0}); // no arc can be thrown
    // Listening starts after the good shot, so the single warning belongs to the second blow.
    Engine::LogCapture log;
    Blow(archer, gameService.doorTarget.entity, 7);
    systems.Run();
    EXPECT_TRUE(Arrows().empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "is not finite; no arrow is launched"), 1);
}

} // namespace
} // namespace Client
