/*
 * Drives the soldiers' state machine one frame at a time and reads the outcome from their
 * components: the state in Ai, the target in EyeArea2 and the presence of AiAttack. Frame moves
 * the engine on and then runs the systems, while Think makes that frame just longer than one think
 * period, so a single call gives a single decision. The first test writes the starting situation
 * straight into the components to cover each transition alone. The later ones let the timer, the
 * walk and the arrival bring the changes about.
 */
#include "game/systems/combat/AiSystem.h"

#include "engine/core/Log.h"
#include "game/components/EcsExtension.h"
#include "game/components/Idents.h"
#include "game/systems/combat/CombatFixture.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;
using State = Ai::State;

struct AiSystemTest : CombatTest::CombatFixture, ::testing::Test {
    AiSystemTest() {
        systems.Add<AiSystem>();
        // The system gets the runtime's own time, so the frames run by the tests are what move its
        // think timer.
        systems.Inject(gameService).Inject(config).Inject(runtime.GetTime());
        EXPECT_TRUE(EcsTests::InitAllSteps(systems));
    }
    /// One frame of `seconds`, then the brain's step.
    void Frame(float seconds) {
        // The engine goes first, so the systems see this frame's time and the agents where it has
        // moved them.
        runtime.Frame(seconds, seconds, false);
        systems.Run();
    }
    /// An agent out of the crowd stands on no navigation mesh.
    void OffTheMesh(Ecs::Entity e) { View(e).navAgent->SetEnabled(false); }
    /// One frame long enough for one think.
    void Think() { Frame(AiSystem::kThinkPeriod + 0.01f); }
};

TEST_F(AiSystemTest, EveryStateChangesAsItsConditionsSay) {
    // The defaults describe an enemy on the mesh with the door standing and nobody in sight, so a
    // case names only what differs. Designated initialisers must follow the order of declaration,
    // so a new field has to be placed with the cases in mind.
    struct Case {
        const char* name;
        State from;
        std::int32_t team = Idents::Team::EnemyId;
        bool target = false;   ///< The eye area holds an enemy.
        bool door = true;      ///< The door stands.
        bool onMesh = true;    ///< The soldier stands on the navigation mesh.
        bool selfHit = false;  ///< Hit since the last think.
        bool canExit = false;  ///< Config.enemy.canExitOfAttackDoorIfSelfHit.
        bool onlyDoor = false; ///< The template's attackOnlyDoor.
        bool arrived = false;  ///< taskComplete.
        bool holdNone = false; ///< needNoneState.
        State to;
        bool attacking; ///< Carries AiAttack after the think.
    };
    // Cases that meet two conditions fix which one wins. A marcher that has arrived goes for the
    // door even with an enemy in sight, a soldier off the mesh stays idle in spite of a target,
    // and being held wins over an attack.
    const Case cases[] = {
        {.name = "idle sees an enemy",
         .from = State::Idle,
         .target = true,
         .to = State::Attack,
         .attacking = true},
        {.name = "idle enemy marches on the door",
         .from = State::Idle,
         .to = State::MoveToDoor,
         .attacking = false},
        {.name = "idle player's unit waits",
         .from = State::Idle,
         .team = Idents::Team::PlayerId,
         .to = State::Idle,
         .attacking = false},
        {.name = "idle enemy with the door fallen",
         .from = State::Idle,
         .door = false,
         .to = State::Idle,
         .attacking = false},
        {.name = "idle off the mesh stays",
         .from = State::Idle,
         .target = true,
         .onMesh = false,
         .to = State::Idle,
         .attacking = false},
        {.name = "attack loses its target", .from = State::Attack, .to = State::Idle, .attacking = false},
        {.name = "attack keeps its target",
         .from = State::Attack,
         .target = true,
         .to = State::Attack,
         .attacking = true},
        {.name = "marching meets an enemy",
         .from = State::MoveToDoor,
         .target = true,
         .to = State::Attack,
         .attacking = true},
        {.name = "marching arrives",
         .from = State::MoveToDoor,
         .target = true,
         .arrived = true,
         .to = State::AttackDoor,
         .attacking = true},
        {.name = "marching to a fallen door",
         .from = State::MoveToDoor,
         .door = false,
         .to = State::Idle,
         .attacking = false},
        {.name = "battering a fallen door",
         .from = State::AttackDoor,
         .door = false,
         .to = State::Idle,
         .attacking = false},
        {.name = "battering, hit, may turn",
         .from = State::AttackDoor,
         .selfHit = true,
         .canExit = true,
         .to = State::Attack,
         .attacking = true},
        {.name = "battering, hit, may not turn",
         .from = State::AttackDoor,
         .selfHit = true,
         .to = State::AttackDoor,
         .attacking = true},
        {.name = "battering for the door only, hit",
         .from = State::AttackDoor,
         .selfHit = true,
         .canExit = true,
         .onlyDoor = true,
         .to = State::AttackDoor,
         .attacking = true},
        {.name = "held still, let go", .from = State::None, .to = State::Idle, .attacking = false},
        {.name = "held still off the mesh",
         .from = State::None,
         .onMesh = false,
         .to = State::None,
         .attacking = false},
        {.name = "held",
         .from = State::Attack,
         .target = true,
         .holdNone = true,
         .to = State::None,
         .attacking = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration is shared by all cases, so it is set each time and no value carries
        // over from the case before.
        config.enemy.canExitOfAttackDoorIfSelfHit = c.canExit;
        const Ecs::Entity door = Door({0, 0, -3});
        if (!c.door)
            world.DelEntity(door);
        const Ecs::Entity self = Spawn(c.team, {2, 0, 5}, {.attackOnlyDoor = c.onlyDoor});
        if (!c.onMesh)
            OffTheMesh(self);
        // The enemy is there in every case, but it counts as seen only where the case puts it into
        // the eye area.
        const Ecs::Entity enemy = Spawn(Systems::GameExtension::GetEnemyTeamId(c.team), {-2, 0, 5});
        EyeArea2& eye = world.Get<EyeArea2>(self);
        if (c.target)
            EcsExtension::SetCustomTarget(eye, &Object(enemy), enemy);
        // A battering soldier has the door as its target, in place of any enemy set above. With a
        // fallen door this target refers to an entity that is already gone.
        if (c.from == State::AttackDoor)
            EcsExtension::SetCustomTarget(eye, gameService.doorTarget.transform, door);
        Ai& ai = world.Get<Ai>(self);
        // Both fields get the starting state, so a change seen after the think is the work of that
        // think.
        ai.state = ai.thinkState = c.from;
        ai.subState = 1;
        ai.selfHit = c.selfHit;
        ai.taskComplete = c.arrived;
        ai.needNoneState = c.holdNone;
        // The result is not used: the call is made to put the component on the soldier, since one
        // that is already attacking carries it.
        if (c.from == State::Attack || c.from == State::AttackDoor)
            world.Get<AiAttack>(self);

        Think();
        EXPECT_EQ(world.Get<Ai>(self).state, c.to);
        EXPECT_EQ(world.Has<AiAttack>(self), c.attacking);
        EXPECT_FALSE(world.Get<Ai>(self).selfHit) << "every think clears it";
        // The attackOnlyDoor case passes here too: that soldier stays in AttackDoor, yet the hit
        // still clears its target.
        if (c.from == State::AttackDoor && c.selfHit && c.canExit) {
            EXPECT_FALSE(world.Get<EyeArea2>(self).isTargetFound) << "a hit lets the door go";
        }
        world.DelEntity(self);
        world.DelEntity(enemy);
        // The service keeps lists of its own beside the world's entities; they are emptied so that
        // the next case starts with only its own soldiers.
        gameService.teamATransforms.clear();
        gameService.teamBTransforms.clear();
    }
}

TEST_F(AiSystemTest, SoldiersThinkTogetherAtMostOncePerFrameKeepingTheRemainder) {
    const Ecs::Entity e = Spawn(Idents::Team::PlayerId, {0, 0, 0});
    struct Step {
        float seconds;
        bool thinks;
    };
    // 0.25 + 0.1 thinks and keeps 0.05; a frame of a whole second thinks once and keeps 0.1.
    const Step steps[] = {{0.25f, false}, {0.1f, true},   {0.24f, false}, {0.02f, true},
                          {1.0f, true},   {0.18f, false}, {0.02f, true}};
    int i = 0;
    // With a period of 0.3 s, the 0.05 left over and 0.24 make 0.29, which waits; 0.02 more thinks
    // and keeps 0.01. The long frame leaves 0.11, so 0.18 again stops at 0.29 and the last 0.02
    // thinks.
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        // Every think clears this flag, so finding it still set after the frame means that no
        // think took place.
        world.Get<Ai>(e).selfHit = true;
        Frame(step.seconds);
        EXPECT_EQ(!world.Get<Ai>(e).selfHit, step.thinks);
    }
}

TEST_F(AiSystemTest, ASoldierOffTheMeshWarnsOncePerEntryIntoIdle) {
    Engine::LogCapture log;
    const Ecs::Entity e = Spawn(Idents::Team::EnemyId, {0, 0, 0});
    OffTheMesh(e);
    // The soldier stays idle through all four thinks, and only entering the state warns, so the
    // count must stay at one.
    for (int i = 0; i < 4; ++i)
        Think();
    EXPECT_EQ(world.Get<Ai>(e).state, State::Idle);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Unit not on nav mesh"), 1);
}

TEST_F(AiSystemTest, AMarchingEnemyTakesTheDoorOnlyOnArrivalAndAFallenDoorSendsItBack) {
    const Ecs::Entity door = Door({0, 0, -3});
    const Ecs::Entity e = Spawn(Idents::Team::EnemyId, {0, 0, 12});
    Think();
    ASSERT_EQ(world.Get<Ai>(e).state, State::MoveToDoor);
    EXPECT_FALSE(world.Get<EyeArea2>(e).isTargetFound) << "a path just asked for is no arrival";
    // The bound of 40 thinks, about 12 s, ends the test if the soldier never arrives; the check
    // after the loop then tells why it ended.
    for (int i = 0; i < 40 && world.Get<Ai>(e).state == State::MoveToDoor; ++i)
        Think();
    ASSERT_EQ(world.Get<Ai>(e).state, State::AttackDoor);
    EXPECT_EQ(world.Get<EyeArea2>(e).targetEntity, door);
    EXPECT_LT(Object(e).Position().z, 0.f) << "it walked to the door";
    world.DelEntity(door);
    // A single think is enough to notice that the door is gone, return to idle and drop the
    // attack.
    Think();
    EXPECT_EQ(world.Get<Ai>(e).state, State::Idle);
    EXPECT_FALSE(world.Has<AiAttack>(e));
}

TEST_F(AiSystemTest, AMarcherWithinReachOfTheDoorsFaceArrivesThoughTheDoorsMiddleIsFarther) {
    // The door is 4 m wide and 0.4 m deep: its face is 1.2 m away, its middle about 2 m.
    const Ecs::Entity door = Door({0, 0, 0});
    // The reach of 1.5 lies between the 1.2 m to the face and the 2.05 m to the middle, so the
    // soldier arrives only if the distance is taken to the face.
    const Ecs::Entity e = Spawn(Idents::Team::EnemyId, {1.5f, 0, 1.4f}, {.reach = 1.5f});
    // Without speed it cannot walk closer, so the arrival has to come from where it stands.
    View(e).navAgent->SetSpeed(0);
    Think();
    ASSERT_EQ(world.Get<Ai>(e).state, State::MoveToDoor);
    // Arriving and attacking are separate thinks: this one marks the task complete and takes the
    // door as target, and the next one changes the state.
    Think();
    EXPECT_TRUE(world.Get<Ai>(e).taskComplete);
    EXPECT_EQ(world.Get<EyeArea2>(e).targetEntity, door);
    Think();
    EXPECT_EQ(world.Get<Ai>(e).state, State::AttackDoor);
}

} // namespace
} // namespace Client
