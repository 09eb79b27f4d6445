/*
 * Checks how a bard picks its ally and moves between walking and playing, and how boosters raise
 * the damage of the allies in their area. A test spawns characters, writes enter and leave reports
 * for a booster, then runs the systems through Step and reads the buff, the effect and the state
 * from the world. Reports must be written before the Step that is to read them, because the end of
 * each run removes them. The bard tests write no reports: position, spawn order and the team list
 * decide what the bard does.
 */
#include "ecs/PipelineReady.h"
#include "engine/core/Time.h"
#include "game/components/Combat.h"
#include "game/components/Idents.h"
#include "game/core/pool/Pool.h"
#include "game/systems/combat/AiBardSystem.h"
#include "game/systems/combat/CharacterIncreaseDamageAbilitySystem.h"
#include "game/systems/combat/CharacterIncreaseDamageBuffSystem.h"
#include "game/systems/combat/CharacterTopFxSystem.h"
#include "game/systems/combat/CombatFixture.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

/// Bards and boosters in the level's order: the bard's brain, the boost, the buffed blows, then
/// the effects over heads. The eye areas' reports are written by the tests, as the physics would.
struct BardSupportTest : CombatTest::CombatFixture, ::testing::Test {
    BardSupportTest() {
        // The removal of EyeAreaCollision comes last, so a report is read by one run and is gone
        // before the next. Were it left in place, a single enter would be handled again on every
        // later step.
        systems.Add<AiBardSystem>()
            .Add<CharacterIncreaseDamageAbilitySystem>()
            .Add<CharacterIncreaseDamageBuffSystem>()
            .Add<CharacterTopFxSystem>()
            .DelHere<EyeAreaCollision>();
        systems.Inject(gameService).Inject(runtime.GetTime()).Inject(pools);
        EXPECT_TRUE(EcsTests::InitAllSteps(systems));
    }

    void Step() {
        Frames(1);
        systems.Run();
    }
    Ecs::Entity Booster(const glm::vec3& at, bool withEffect = true) {
        // Boosters are themselves bards of team 0 with no attack, so the bard's brain runs on them
        // too.
        const Ecs::Entity e = Spawn(0, at, {.attack = UnitAttackType::None, .ai = CharacterAiType::Bard});
        // The result is dropped on purpose: Get adds the component when the entity has none, and
        // that is what makes this bard a booster.
        world.Get<CharacterIncreaseDamageAbility>(e);
        View(e).bardFxForAlly = withEffect ? &buffFx : nullptr;
        return e;
    }
    Engine::Collider& ColliderOf(Ecs::Entity e) { return *Object(e).GetBehaviour<Engine::Collider>(); }
    void Report(Ecs::Entity booster, Engine::Collider& collider, bool entered) {
        // Reports are appended, so several made before one Step reach the systems together and in
        // the order written. The first of a frame also brings the component back after the last
        // run removed it.
        world.Get<EyeAreaCollision>(booster).reports.push_back({&collider, entered});
    }
    // Asks Has before Get, since Get would add a missing buff and so spoil the checks that none is
    // left behind.
    std::int32_t Buff(Ecs::Entity e) {
        return world.Has<CharacterIncreaseDamageBuff>(e) ? world.Get<CharacterIncreaseDamageBuff>(e).amount
                                                         : 0;
    }
    bool ShowsEffect(Ecs::Entity e) { return world.Has<CharacterTopFx>(e); }
    /// Effect commands still waiting for the effects system.
    std::size_t WaitingCommands() {
        return world.Count<CharacterTopFxShow>() + world.Count<CharacterTopFxHide>();
    }
    /// The damage of a blow by `attacker` once the frame's systems have seen it.
    std::int32_t Blow(Ecs::Entity attacker, std::int32_t amount) {
        // The blow has no target, so only the attacker's buff can change its amount. It is deleted
        // after being read, or later runs would meet it again. This calls Run without Frames, so
        // no engine frame passes.
        const Ecs::Entity blow = world.NewEntity();
        world.Get<CharacterDamagePrepare>(blow).Init(Ecs::NullEntity, {}, attacker, amount);
        systems.Run();
        const std::int32_t dealt = world.Get<CharacterDamagePrepare>(blow).damageAmount;
        world.DelEntity(blow);
        return dealt;
    }

    Tavrine::PoolService pools{Scenes()};
    Engine::Template buffFx{"BuffFx", [](Engine::SceneObject&) {}};
};

TEST_F(BardSupportTest, TheCountedSetFollowsTheReportsInTheOrderTheyArrived) {
    enum : int { Out = 0, In = 1 };
    struct Case {
        const char* name;
        int before; ///< Counted before the frame.
        std::vector<bool> reports;
        std::int32_t buff;
        bool effect;
    };
    const Case cases[] = {
        {"entered", Out, {true}, 1, true},
        {"entered and left in one frame", Out, {true, false}, 0, false},
        {"left and came back in one frame", In, {false, true}, 1, true},
        {"left", In, {false}, 0, false},
        {"reported entering twice", Out, {true, true}, 1, true},
        {"a leave of a collider never counted", Out, {false}, 0, false},
        {"in, out, in, out", Out, {true, false, true, false}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ecs::Entity booster = Booster({0, 0, 0});
        const Ecs::Entity soldier = Spawn(0, {1, 0, 0});
        // A case that starts counted gets there by a real enter in a frame of its own, so the
        // reports under test meet a buff of 1 already given.
        if (c.before == In) {
            Report(booster, ColliderOf(soldier), true);
            Step();
            ASSERT_EQ(Buff(soldier), 1);
        }
        for (bool entered : c.reports)
            Report(booster, ColliderOf(soldier), entered);
        Step();
        Step(); // a hide issued before its show was carried out is carried out now
        EXPECT_EQ(Buff(soldier), c.buff);
        EXPECT_EQ(world.Has<CharacterIncreaseDamageBuff>(soldier), c.buff > 0) << "no buff of 0 is left";
        EXPECT_EQ(ShowsEffect(soldier), c.effect);
        EXPECT_EQ(WaitingCommands(), 0u) << "no effect command waits for ever";
        // Both go, and one more step runs, so that nothing of this case is carried into the next
        // one's counts.
        world.DelEntity(booster);
        world.DelEntity(soldier);
        Step();
    }
}

TEST_F(BardSupportTest, TwoBoostersAddTwoWithOneEffectThatGoesWithTheLastOfThem) {
    const Ecs::Entity first = Booster({0, 0, 0});
    const Ecs::Entity second = Booster({0, 0, 2});
    const Ecs::Entity soldier = Spawn(0, {1, 0, 1}, {.damage = 10});
    Report(first, ColliderOf(soldier), true);
    Report(second, ColliderOf(soldier), true);
    Step();
    EXPECT_EQ(Buff(soldier), 2);
    EXPECT_EQ(world.Count<CharacterTopFx>(), 1u);
    EXPECT_EQ(pools.fx.GetPoolContainer(buffFx).Object().Children().size(), 0u)
        << "one effect out, none idle";
    // The buff is added to the blow: 10 and 1 from each of two boosters make 12. With both gone,
    // the same blow deals 10 again.
    EXPECT_EQ(Blow(soldier, 10), 12);
    Report(first, ColliderOf(soldier), false);
    Step();
    EXPECT_EQ(Buff(soldier), 1);
    EXPECT_TRUE(ShowsEffect(soldier));
    Report(second, ColliderOf(soldier), false);
    Step();
    EXPECT_EQ(Buff(soldier), 0);
    EXPECT_FALSE(ShowsEffect(soldier));
    EXPECT_EQ(Blow(soldier, 10), 10);
}

TEST_F(BardSupportTest, ADeadBoosterTakesBackWhatItGave) {
    const Ecs::Entity booster = Booster({0, 0, 0});
    const Ecs::Entity other = Booster({0, 0, 3});
    const Ecs::Entity a = Spawn(0, {1, 0, 0});
    const Ecs::Entity b = Spawn(0, {-1, 0, 0});
    Report(booster, ColliderOf(a), true);
    Report(booster, ColliderOf(b), true);
    Report(other, ColliderOf(b), true);
    Step();
    ASSERT_EQ(Buff(a), 1);
    ASSERT_EQ(Buff(b), 2);
    // No leave is reported for either soldier, so the boost has to be taken back on the strength
    // of the booster's removal alone: a falls from 1 to 0, b from 2 to 1.
    world.DelEntity(booster); // as the death step removes a dead character's entity
    Step();
    EXPECT_EQ(Buff(a), 0);
    EXPECT_FALSE(ShowsEffect(a));
    EXPECT_EQ(Buff(b), 1) << "the other booster still counts";
    EXPECT_TRUE(ShowsEffect(b));
    EXPECT_EQ(WaitingCommands(), 0u);
}

TEST_F(BardSupportTest, ABoosterWithoutEffectBoostsAndIssuesNoCommandAndOtherCollidersAreSkipped) {
    const Ecs::Entity booster = Booster({0, 0, 0}, false);
    const Ecs::Entity soldier = Spawn(0, {1, 0, 0});
    // The crate's collider belongs to no character. It is reported both entering and leaving, so
    // both paths have to cope with a collider that leads to no entity.
    Engine::SceneObject& crate = Scenes().CreateObject("Crate");
    Engine::Collider& plain = crate.AddBehaviour<Engine::Collider>();
    Report(booster, ColliderOf(soldier), true);
    Report(booster, plain, true);
    Step();
    EXPECT_EQ(Buff(soldier), 1);
    EXPECT_EQ(WaitingCommands(), 0u);
    Report(booster, ColliderOf(soldier), false);
    Report(booster, plain, false);
    Step();
    EXPECT_EQ(Buff(soldier), 0);
    EXPECT_EQ(WaitingCommands(), 0u) << "no hide for an effect that never was";
    EXPECT_FALSE(ShowsEffect(soldier));
}

TEST_F(BardSupportTest, ABardPlaysWithinTwoMetresKeepsPlayingToTwoAndAHalfAndWalksBeyond) {
    // The ally is spawned before the bard because a bard follows the first in its team's list;
    // spawned first, the bard would follow itself.
    const Ecs::Entity ally = Spawn(0, {0, 0, 0});
    const Ecs::Entity bard =
        Spawn(0, {1.9f, 0, 0}, {.attack = UnitAttackType::None, .ai = CharacterAiType::Bard});
    auto state = [&] { return world.Get<AiBard>(bard).state; };
    auto playing = [&] { return View(bard).animator->GetBool(Idents::Anim::playMusic); };
    auto walking = [&] { return View(bard).animator->GetBool(Idents::Anim::isWalk); };
    // The state changes at most once a step here: Idle after the first, MoveToAlly after the
    // second, PlayMusic after the third if the ally is near enough.
    Step();
    EXPECT_EQ(state(), AiBard::State::Idle);
    Step();
    EXPECT_EQ(state(), AiBard::State::MoveToAlly);
    EXPECT_TRUE(walking());
    Object(bard).SetPosition({1.9f, 0, 0}); // where it started, whatever the first steps did
    Step();
    EXPECT_EQ(state(), AiBard::State::PlayMusic);
    EXPECT_TRUE(playing());
    EXPECT_FALSE(walking());
    EXPECT_EQ(world.Get<AiBard>(bard).allyTransform.Get(), &Object(ally));
    // Between 2 and 2.5 the outcome depends on the state before: 2.45 is too far to start playing
    // but not far enough to stop. The gap keeps a bard at the edge from switching back and forth.
    Object(ally).SetPosition({-0.55f, 0, 0}); // 2.45 away
    Step();
    EXPECT_EQ(state(), AiBard::State::PlayMusic);
    Object(ally).SetPosition({-0.65f, 0, 0}); // 2.55 away
    Step();
    EXPECT_EQ(state(), AiBard::State::MoveToAlly);
    EXPECT_FALSE(playing());
    EXPECT_TRUE(walking());
    EXPECT_FALSE(world.Has<Ai>(bard));
    EXPECT_FALSE(world.Has<AiAttack>(bard)) << "a bard never fights";
}

TEST_F(BardSupportTest, ABardFirstInItsTeamFollowsItselfAndAnotherFollowsTheNextOnceItsAllyIsGone) {
    const CombatTest::SoldierStats bardStats{.attack = UnitAttackType::None, .ai = CharacterAiType::Bard};
    // The only member of team 1, so the first in its list is the bard itself.
    const Ecs::Entity lone = Spawn(1, {5, 0, 5}, bardStats);
    const Ecs::Entity first = Spawn(0, {0, 0, 0});
    const Ecs::Entity next = Spawn(0, {0, 0, 8});
    const Ecs::Entity bard = Spawn(0, {3, 0, 3}, bardStats);
    // Three steps take a bard from Idle through MoveToAlly to PlayMusic.
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(world.Get<AiBard>(lone).allyTransform.Get(), &Object(lone));
    EXPECT_EQ(world.Get<AiBard>(lone).state, AiBard::State::PlayMusic) << "at distance 0 it plays at once";
    EXPECT_EQ(world.Get<AiBard>(bard).allyTransform.Get(), &Object(first));
    // The death step takes the dead out of their team's list.
    gameService.teamATransforms.erase(gameService.teamATransforms.begin());
    world.DelEntity(first);
    Step();
    EXPECT_EQ(world.Get<AiBard>(bard).allyTransform.Get(), &Object(next));
}

TEST_F(BardSupportTest, TheWalkingGoalIsRenewedOnlyWhenHalfASecondHasPassed) {
    Spawn(0, {0, 0, 0});
    const Ecs::Entity bard =
        Spawn(0, {10, 0, 0}, {.attack = UnitAttackType::None, .ai = CharacterAiType::Bard});
    Step();
    Step();
    ASSERT_EQ(world.Get<AiBard>(bard).state, AiBard::State::MoveToAlly);
    int renewals = 0;
    Engine::NavAgent& agent = *View(bard).navAgent;
    for (int i = 0; i < 120; ++i) {
        // The path is cleared before every step, so one found afterwards can only have been asked
        // for in that step. A path still pending counts as well.
        agent.ResetPath();
        Step();
        renewals += agent.HasPath() || agent.PathPending();
    }
    // Two seconds at 60 frames a second: about four renewals, never one a frame.
    EXPECT_GE(renewals, 3);
    // Two seconds at one renewal each half second give 4; the bounds allow one more or less,
    // depending on where in its interval the timer stands when counting starts.
    EXPECT_LE(renewals, 5);
}

} // namespace
} // namespace Client
