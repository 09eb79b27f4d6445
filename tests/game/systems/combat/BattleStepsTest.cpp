// The combat steps of the level's pipeline run together, in its order and with its removals, on soldiers
// that walk the navigation mesh and swing to their clips: perception, the brain, the attack cycle, the
// blows, damage, death, the bodies and the door.
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "game/components/Combat.h"
#include "game/components/Game.h"
#include "game/components/Idents.h"
#include "game/components/Projectiles.h"
#include "game/components/WavePoint.h"
#include "game/core/Pipeline.h"
#include "game/core/pool/Pool.h"
#include "game/systems/combat/CombatFixture.h"
#include "game/views/DoorView.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

struct BattleStepsTest : CombatTest::CombatFixture, ::testing::Test {
    BattleStepsTest() { StartCombatSteps(pools); }
    /// Frames of the game: the engine's (agents, clips), then the pipeline.
    void Seconds(float seconds) {
        for (int i = 0; i < int(seconds / dt + 0.5f); ++i)
            Frame();
    }
    void Frame() {
        runtime.Frame(dt, dt, false);
        systems.Run();
        ++frame;
    }
    /// The door's looks as its template has them: the whole leaf, the damaged leaf that takes its
    /// place at the first hit, two marks of damage and the splinters of its breaking.
    DoorView& Looks() {
        Engine::SceneObject& door = *sceneData->door;
        Engine::SceneObject& leaf = Scenes().CreateObject("Leaf", &door);
        leaf.SetLocalPosition({0, 0.8f, 0});
        DoorView& view = door.AddBehaviour<DoorView>();
        view.intactParts = {&leaf};
        view.damageStages = {&damagedLeaf, &cracks, &cracks};
        view.breakFx = &splinters;
        return view;
    }
    std::size_t Count(Ai::State state) {
        std::size_t n = 0;
        for (Ecs::Entity e : world.Filter<Ecs::Inc<Ai>>())
            n += world.Get<Ai>(e).state == state;
        return n;
    }

    static constexpr float dt = 1.f / 60;
    Engine::Template damagedLeaf{"DamagedLeaf", [](Engine::SceneObject&) {}};
    Engine::Template cracks{"Cracks", [](Engine::SceneObject&) {}};
    Engine::Template splinters{"Splinters", [](Engine::SceneObject&) {}};
    Engine::Template arrowTemplate{"Arrow", [](Engine::SceneObject&) {}};
    Tavrine::PoolService pools{runtime.Scenes()};
    int frame = 0;
};

TEST_F(BattleStepsTest, ACrowdAtTheDoorAllReachItAndBatterItInStepsOfTheirBlows) {
    // Six, a wave point's largest wave: they all find a place within reach of the door.
    constexpr int attackers = 6;
    constexpr std::int32_t damage = 3;
    const Ecs::Entity door = Door({0, 0, 0}, 100000);
    for (int i = 0; i < attackers; ++i)
        Spawn(Idents::Team::EnemyId, {float(i % 4) * 1.5f - 2.25f, 0, 14 + float(i / 4) * 2},
              {.damage = damage});
    Seconds(25);
    EXPECT_EQ(Count(Ai::State::AttackDoor), std::size_t(attackers)) << "nobody queues for ever";
    // Health falls only by whole blows; each attacker's clip lands one blow a second.
    std::int32_t last = world.Get<Health>(door).cur;
    std::int32_t fallen = 0;
    for (int i = 0; i < 300; ++i) {
        Frame();
        const std::int32_t now = world.Get<Health>(door).cur;
        EXPECT_EQ((last - now) % damage, 0) << "frame " << frame;
        fallen += last - now;
        last = now;
    }
    EXPECT_EQ(fallen, 5 * attackers * damage) << "five seconds of one blow a second each";
}

/// A big wave at the door: how many, and by when every one of them has struck it.
struct BigWave {
    int attackers;
    float seconds;
};
struct BattleBigWaveTest : BattleStepsTest, ::testing::WithParamInterface<BigWave> {};

TEST_P(BattleBigWaveTest, EveryAttackerGetsToStrikeTheDoorTheLateOnesWhenPlacesFreeUp) {
    // Swordsmen in a column, as a wave point releases them, more than the door's front holds at
    // once: those who find no place wait by the door and take the place of one who falls (from
    // 25 s on, one of those who struck every two seconds). Nobody waits for ever.
    const BigWave c = GetParam();
    const Ecs::Entity door = Door({0, 0, 0}, 1000000);
    std::vector<Ecs::Entity> crowd;
    for (int i = 0; i < c.attackers; ++i)
        crowd.push_back(Spawn(Idents::Team::EnemyId, {float(i % 3) - 1, 0, 16 + float(i / 3) * 1.2f},
                              {.reach = 1.4f, .bodyRadius = 0.35f}));
    std::vector<Ecs::Entity> struck;
    auto hasStruck = [&](Ecs::Entity e) {
        return std::find(struck.begin(), struck.end(), e) != struck.end();
    };
    int fallen = 0;
    for (int second = 0; second < int(c.seconds) && struck.size() < crowd.size(); ++second) {
        Seconds(1);
        for (Ecs::Entity e : crowd)
            if (world.IsAlive(e) && world.Has<AiAttack>(e) &&
                world.Get<AiAttack>(e).state == AiAttack::State::Attack &&
                world.Get<EyeArea2>(e).targetEntity == door && !hasStruck(e))
                struck.push_back(e);
        // From 25 s on, every two seconds one who has struck falls.
        if (second >= 25 && second % 2 == 1)
            for (Ecs::Entity e : crowd)
                if (world.IsAlive(e) && hasStruck(e)) {
                    world.Get<Damage>(e).amount = 1000;
                    ++fallen;
                    break;
                }
    }
    EXPECT_EQ(struck.size(), crowd.size()) << "within " << c.seconds << " s, " << fallen << " fallen";
}

INSTANTIATE_TEST_SUITE_P(Door, BattleBigWaveTest, ::testing::Values(BigWave{12, 45}, BigWave{20, 80}),
                         [](const auto& info) { return std::to_string(info.param.attackers) + "Attackers"; });

TEST_F(BattleStepsTest, ManyBlowsOnOneTargetInAFrameKillItOnceAndTheWinIsRaisedOnce) {
    const Ecs::Entity target = Spawn(Idents::Team::EnemyId, {0, 0, 0}, {.health = 25});
    const Ecs::Entity other = Spawn(Idents::Team::EnemyId, {3, 0, 0}, {.health = 5});
    const Ecs::Entity a = Spawn(Idents::Team::PlayerId, {1, 0, 0});
    const Ecs::Entity b = Spawn(Idents::Team::PlayerId, {-1, 0, 0});
    for (Ecs::Entity attacker : {a, b, a})
        world.Get<CharacterDamagePrepare>(world.NewEntity()).Init(target, &Object(target), attacker, 10);
    world.Get<Damage>(other).amount += 9;
    Frame();
    EXPECT_FALSE(world.IsAlive(target)) << "dead in the frame it was hit";
    EXPECT_FALSE(world.IsAlive(other));
    EXPECT_EQ(world.Count<CharacterDeadRemove>(), 2u) << "one body each";
    std::size_t wins = world.Count<EnemyAllDeadEvent>();
    for (int i = 0; i < 5; ++i) {
        Frame();
        wins += world.Count<EnemyAllDeadEvent>();
    }
    EXPECT_EQ(wins, 1u) << "raised once, though both deaths found the enemy team empty";
    EXPECT_EQ(world.Count<CharacterDeadRemove>(), 2u);
    EXPECT_TRUE(gameService.teamBTransforms.empty());
    EXPECT_EQ(gameService.teamATransforms.size(), 2u);
}

TEST_F(BattleStepsTest, AWavePointLeftOrAnEnemyAliveHoldsTheWinButNotTheSkip) {
    struct Case {
        const char* name;
        bool wavePoint, enemyLeft;
        bool win, skip;
    };
    // The win is raised once in a level: the case that raises it comes last.
    const Case cases[] = {
        {"a wave point waits", true, false, false, true},
        {"an enemy still stands", false, true, false, false},
        {"nothing is left", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ecs::Entity dying = Spawn(Idents::Team::EnemyId, {0, 0, 0});
        const Ecs::Entity left = c.enemyLeft ? Spawn(Idents::Team::EnemyId, {5, 0, 0}) : Ecs::NullEntity;
        const Ecs::Entity point = c.wavePoint ? world.NewEntity() : Ecs::NullEntity;
        if (c.wavePoint)
            world.Get<WavePoint>(point);
        world.Get<Damage>(dying).amount = 1000;
        Frame();
        EXPECT_EQ(world.Count<EnemyAllDeadEvent>(), c.win ? 1u : 0u);
        EXPECT_EQ(world.Count<WavePointSkipTimerCmd>(), c.skip ? 1u : 0u);
        world.DelAll<WavePointSkipTimerCmd>();
        if (c.wavePoint)
            world.DelEntity(point);
        if (c.enemyLeft) {
            world.DelEntity(left);
            gameService.teamBTransforms.clear();
        }
    }
}

TEST_F(BattleStepsTest, AFallenRiderSlidesOffItsMountAndASoldierOnFootLiesWhereItFell) {
    const Ecs::Entity rider = Spawn(Idents::Team::EnemyId, {0, 0, 0});
    const Ecs::Entity walker = Spawn(Idents::Team::EnemyId, {3, 0, 0});
    View(rider).dieType = CharacterView::DieType::Horseman1;
    Engine::SceneObject& riding = View(rider).animator->Object();
    Engine::SceneObject& walking = View(walker).animator->Object();
    for (Ecs::Entity e : {rider, walker})
        world.Get<Damage>(e).amount = 1000;
    Frame();
    Seconds(1.5f);
    EXPECT_GT(riding.LocalPosition().x, 0.245f / 2) << "a cubic ease-out: past half way at half time";
    EXPECT_LT(riding.LocalPosition().x, 0.245f);
    Seconds(1.6f);
    EXPECT_NEAR(riding.LocalPosition().x, 0.245f, 1e-4f);
    EXPECT_EQ(walking.LocalPosition(), glm::vec3(0));
}

TEST_F(BattleStepsTest, TheDeadLeaveAtOnceLieThreeSecondsSinkTwoMetresInTwoAndAreRemoved) {
    const Ecs::Entity soldier = Spawn(Idents::Team::EnemyId, {0, 0, 0});
    Engine::SceneObject& body = Object(soldier);
    Engine::SceneObject& model = View(soldier).animator->Object();
    Engine::Collider* collider = body.GetBehaviour<Engine::Collider>();
    Engine::NavAgent* agent = View(soldier).navAgent.Get();
    const Engine::SceneObject& bar = View(soldier).healthBar->Object();
    // An arrow stuck in the body, to be cleared later than the body goes.
    Engine::SceneObject& arrow = pools.projectile.Instantiate(arrowTemplate);
    arrow.SetParent(&model);
    arrow.SetLocalScale(glm::vec3(0.5f));
    world.Get<ArrowRemove>(world.NewEntity()).Init(&arrow, 60);
    const Engine::ObjectRef stuck(&arrow);
    Frame();
    world.Get<Damage>(soldier).amount = 1000;
    Frame();
    const int died = frame;
    EXPECT_FALSE(world.IsAlive(soldier)) << "the entity goes in the frame of the death";
    EXPECT_TRUE(gameService.teamBTransforms.empty());
    EXPECT_FALSE(collider->Enabled());
    EXPECT_FALSE(agent->Enabled());
    EXPECT_FALSE(bar.ActiveSelf()) << "no bar over the dead";
    EXPECT_EQ(model.LocalPosition(), glm::vec3(0)) << "a soldier on foot does not slide";
    const Engine::ObjectRef ref(&body);
    const float ground = body.Position().y;
    int sinking = -1;
    float halfway = 0;
    while (ref && frame < died + 600) {
        Frame();
        const float y = ref ? ref->Position().y : 0;
        if (sinking < 0 && y < ground)
            sinking = frame;
        if (sinking > 0 && frame == sinking + 60)
            halfway = ground - y;
        if (sinking > 0 && frame == sinking + 125) {
            EXPECT_NEAR(ground - y, 2.f, 1e-3f) << "sunk two metres in two seconds";
        }
    }
    ASSERT_GT(sinking, 0);
    const float lay = float(sinking - died) * dt;
    const float sank = float(frame - sinking) * dt;
    // The count-down runs in steps of 0.3 s or a little more, the first of them begun before the death.
    EXPECT_GT(lay, 3.f - 0.3f);
    EXPECT_LT(lay, 3.3f + 2 * dt);
    EXPECT_NEAR(halfway, 2.f * 0.125f, 0.05f) << "the sinking eases in: an eighth of the way at half time";
    EXPECT_GT(sank, 2.1f - dt);
    EXPECT_LT(sank, 2.4f + 2 * dt);
    EXPECT_EQ(world.Count<CharacterDeadRemove>(), 0u);
    ASSERT_TRUE(stuck) << "the arrow in the body went back to its pool, not down with the body";
    EXPECT_EQ(pools.projectile.GetPoolContainer(arrowTemplate).IdleCount(), 1u);
    EXPECT_EQ(stuck->LocalScale(), glm::vec3(1));
    EXPECT_EQ(world.Count<ArrowRemove>(), 0u) << "and its clearing with it";
}

TEST_F(BattleStepsTest, TheDoorFallsInTheFrameItsHealthEndsAndTheMarchersStandDown) {
    const Ecs::Entity door = Door({0, 0, 0}, 30);
    const Ecs::Entity e = Spawn(Idents::Team::EnemyId, {0, 0, 3}, {.damage = 10});
    bool fell = false;
    for (int i = 0; i < 60 * 20 && !fell; ++i) {
        Frame();
        fell = !world.IsAlive(door);
        if (fell) {
            EXPECT_FALSE(sceneData->door->ActiveSelf()) << "hidden in the same frame";
            EXPECT_EQ(world.Count<DoorDestroyEvent>(), 1u);
        }
    }
    ASSERT_TRUE(fell);
    Frame();
    EXPECT_EQ(world.Count<DoorDestroyEvent>(), 0u) << "seen by one whole pass, then gone";
    Seconds(0.7f);
    EXPECT_EQ(world.Get<Ai>(e).state, Ai::State::Idle);
    EXPECT_FALSE(world.Has<AiAttack>(e));
}

} // namespace
} // namespace Client

namespace Client {
namespace {

TEST_F(BattleStepsTest, TheDoorShakesAtEachHitShowsItsDamageInStagesAndBreaksIntoSplinters) {
    const Ecs::Entity door = Door({0, 0, 0}, 90);
    DoorView& view = Looks();
    const Engine::SceneObject& whole = *view.intactParts[0];
    Frame();
    EXPECT_TRUE(whole.ActiveSelf());
    EXPECT_EQ(view.DamagedLeaf(), nullptr) << "a door never hit is the whole door";
    const auto active = [](const Engine::SceneObject& parent) {
        return std::size_t(
            std::count_if(parent.Children().begin(), parent.Children().end(),
                          [](const Engine::SceneObject* c) { return c->ActiveInHierarchy(); }));
    };
    EXPECT_EQ(active(*sceneData->door), 1u) << "the damaged leaf waits asleep beside the whole one";
    struct Hit {
        std::int32_t amount;
        std::size_t marks; ///< Laid on the damaged leaf after the hit.
    };
    // Two marks: the first once a third of the health is gone, the second at two thirds.
    for (const Hit& hit : {Hit{20, 0}, Hit{10, 1}, Hit{25, 1}, Hit{5, 2}}) {
        SCOPED_TRACE(hit.amount);
        world.Get<Damage>(door).amount = hit.amount;
        Frame();
        ASSERT_NE(view.DamagedLeaf(), nullptr);
        Engine::SceneObject& leaf = *view.DamagedLeaf();
        EXPECT_FALSE(whole.ActiveSelf()) << "the damaged leaf stands in its place";
        EXPECT_EQ(leaf.LocalPosition(), whole.LocalPosition());
        Frame();
        EXPECT_NE(leaf.LocalPosition(), whole.LocalPosition()) << "shaking";
        EXPECT_EQ(view.MarksShown(), hit.marks);
        EXPECT_EQ(active(leaf), hit.marks);
        Seconds(DoorView::kShakeSeconds + 0.05f);
        EXPECT_EQ(leaf.LocalPosition(), whole.LocalPosition()) << "still again";
    }
    EXPECT_EQ(Scenes().Active().FindRoot("Splinters"), nullptr) << "made only when it breaks";
    world.Get<Damage>(door).amount = 30;
    Frame();
    EXPECT_FALSE(world.IsAlive(door));
    EXPECT_FALSE(sceneData->door->ActiveSelf());
    const Engine::SceneObject* made = Scenes().Active().FindRoot("Splinters");
    ASSERT_NE(made, nullptr) << "the splinters fly where the door stood";
    EXPECT_EQ(made->Position(), sceneData->door->Position() + glm::vec3(0, 0.9f, 0));
}

} // namespace
} // namespace Client
