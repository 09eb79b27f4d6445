/*
 * Checks how a character is made and how others are found: the search for the nearest transform,
 * the lookups by team, and CreateCharacter, which turns a template into an entity with its
 * components or returns NullEntity and logs an error. The search and lookup tests need no battle
 * field; the others build on the combat fixture. Good soldiers come from Spawn, while the failing
 * ones call CreateCharacter directly, because their templates need names of their own to be found
 * in the log.
 */
#include "engine/core/Log.h"
#include "game/components/Idents.h"
#include "game/systems/combat/CombatFixture.h"
#include "game/systems/combat/GameExtension.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;
using Systems::GameExtension::GetMeleeTransform;

struct CreateCharacterTest : CombatTest::CombatFixture, ::testing::Test {};

// The search answers with an index into the list, or -1 when there is no candidate. The index
// counts the ignored entry too, so {4, ignored, 2} gives 2.
TEST(MeleeTransformTest, TheNearestWinsTiesGoEarlierAndABreakDistanceEndsTheSearch) {
    Engine::Runtime runtime;
    struct Case {
        const char* name;
        std::vector<float> distances; ///< Along x from the origin; NaN marks the ignored entry.
        float minDistanceForBreak;
        int expected;
    };
    // NaN can't be mistaken for a real distance, but it is unequal even to itself, hence the
    // std::isnan tests below.
    const float ignored = std::numeric_limits<float>::quiet_NaN();
    // In {3, 2, 2} the second 2 is not nearer than the first, so index 1 stays. In {5, 0.5, 0.2}
    // the 0.5 is already under the break distance of 1, so the search ends at index 1 and the
    // nearer 0.2 is not reached.
    const Case cases[] = {
        {"empty", {}, 1, -1},
        {"only the ignored one", {ignored}, 1, -1},
        {"a tie goes to the earlier", {3, 2, 2}, 1, 1},
        {"the first close enough ends the search", {5, 0.5f, 0.2f}, 1, 1},
        {"without a break the nearest", {5, 4, 3}, 1, 2},
        {"the ignored one is skipped", {4, ignored, 2}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Engine::ObjectRef> list;
        Engine::SceneObject* ignore = nullptr;
        for (float d : c.distances) {
            Engine::SceneObject& o = runtime.Scenes().CreateObject("o");
            // The ignored object is put at the origin, at distance 0 from the search point, so it
            // would win if it were not skipped.
            o.SetLocalPosition({std::isnan(d) ? 0 : d, 0, 0});
            if (std::isnan(d))
                ignore = &o;
            list.emplace_back(&o);
        }
        EXPECT_EQ(GetMeleeTransform(list, {0, 0, 0}, ignore, c.minDistanceForBreak), c.expected);
    }
}

TEST(MeleeTransformTest, EnemyTeamsAndEyeAreaLayers) {
    struct Case {
        std::int32_t team, enemy, eyeLayer;
    };
    // Teams 0 and 1 are each other's enemies; a number outside these two gives -1 from both
    // lookups instead of a wrong team or layer.
    for (const Case& c : {Case{0, 1, 14}, Case{1, 0, 15}, Case{5, -1, -1}, Case{-1, -1, -1}}) {
        EXPECT_EQ(Systems::GameExtension::GetEnemyTeamId(c.team), c.enemy) << c.team;
        EXPECT_EQ(GameService::GetEyeAreaLayerForTeam(c.team), c.eyeLayer) << c.team;
    }
}

TEST_F(CreateCharacterTest, ASoldierGetsItsTemplatesStatsTeamLayerAndItsPlaceInItsTeam) {
    const Ecs::Entity a =
        Spawn(Idents::Team::EnemyId, {1, 0, 2}, {.reach = 2.5f, .damage = 17, .health = 80});
    // The second soldier of the same team is there to show that the team list keeps the order of
    // creation.
    const Ecs::Entity b = Spawn(Idents::Team::EnemyId, {3, 0, 2});
    ASSERT_TRUE(world.IsAlive(a));
    const Character& character = world.Get<Character>(a);
    EXPECT_EQ(character.teamId, 1);
    EXPECT_EQ(character.damage, 17);
    EXPECT_EQ(View(a).ecsEntity, a);
    // The fixture sets config.selfLayer to {10, 11}, and the team number picks the entry: team 1
    // gets 11.
    EXPECT_EQ(Object(a).Layer(), 11);
    EXPECT_EQ(Object(a).Position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(world.Get<Health>(a).cur, 80);
    EXPECT_EQ(world.Get<Health>(a).max, 80);
    // The template's reach of 2.5 becomes the radius of the eye area.
    EXPECT_FLOAT_EQ(world.Get<EyeArea2>(a).radius, 2.5f);
    EXPECT_FALSE(world.Get<EyeArea2>(a).isTargetFound);
    EXPECT_TRUE(world.Has<Ai>(a));
    EXPECT_FALSE(world.Has<AiBard>(a));
    // Has is asked before Get, because Get adds a component that is not there and would hide its
    // absence.
    ASSERT_TRUE(world.Has<HealthBar>(a));
    EXPECT_FLOAT_EQ(world.Get<HealthBar>(a).view->fillAmount(), 1);
    ASSERT_EQ(gameService.teamBTransforms.size(), 2u);
    EXPECT_EQ(gameService.teamBTransforms[0].Get(), &Object(a));
    EXPECT_EQ(gameService.teamBTransforms[1].Get(), &Object(b));
    EXPECT_TRUE(gameService.teamATransforms.empty());
}

TEST_F(CreateCharacterTest, TheTemplateChoosesTheBrainTheBarAndWhoMayGoForTheDoorAlone) {
    struct Case {
        const char* name;
        std::int32_t team;
        CombatTest::SoldierStats stats;
        bool ai, bard, bar, onlyDoor;
    };
    // The last four columns are ai, bard, bar and onlyDoor. A soldier has either Ai or AiBard, and
    // findOnlyDoor needs both the template's flag and team 1, so the same flag on team 0 ends as
    // false.
    const Case cases[] = {
        {"a bard", 0, {.ai = CharacterAiType::Bard}, false, true, true, false},
        {"no bar", 1, {.healthBar = false}, true, false, false, false},
        {"an enemy for the door", 1, {.attackOnlyDoor = true}, true, false, true, true},
        {"a player's unit never goes for its own door",
         0,
         {.attackOnlyDoor = true},
         true,
         false,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ecs::Entity e = Spawn(c.team, {0, 0, 0}, c.stats);
        EXPECT_EQ(world.Has<Ai>(e), c.ai);
        EXPECT_EQ(world.Has<AiBard>(e), c.bard);
        EXPECT_TRUE(world.Has<EyeArea2>(e));
        EXPECT_EQ(world.Has<HealthBar>(e), c.bar);
        EXPECT_EQ(world.Get<EyeArea2>(e).findOnlyDoor, c.onlyDoor);
    }
}

TEST_F(CreateCharacterTest, ATemplateWithoutItsAnimatorMakesNoCharacterAndSaysWhichAndWhy) {
    Engine::LogCapture log;
    // Both counts are taken before the failing call, so they show whatever it might leave behind.
    const std::size_t entities = world.EntityCount();
    const std::size_t objects = Scenes().Active().ObjectCount();
    templates.push_back(Template({.animator = false}, "Broken"));
    const Ecs::Entity e = Systems::GameExtension::CreateCharacter(world, gameService, config, Scenes(),
                                                                  *templates.back(), {0, 0, 0}, {}, 1);
    EXPECT_EQ(e, Ecs::NullEntity);
    EXPECT_EQ(world.EntityCount(), entities);
    EXPECT_TRUE(gameService.teamBTransforms.empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "\"Broken\" lacks animator"), 1);
    // The object count is read after a frame, which leaves time for a deferred destruction; the
    // entity count has to be right at once.
    Frames(1);
    EXPECT_EQ(Scenes().Active().ObjectCount(), objects) << "its instance is destroyed";
}

TEST_F(CreateCharacterTest, ARangedTemplateNeedsItsProjectile) {
    Engine::LogCapture log;
    // The demand for a projectile depends on the attack type: the fixture's melee soldiers have
    // none either and are still created.
    templates.push_back(Template({.attack = UnitAttackType::Remote, .projectile = false}, "Archer"));
    const Ecs::Entity e = Systems::GameExtension::CreateCharacter(world, gameService, config, Scenes(),
                                                                  *templates.back(), {0, 0, 0}, {}, 0);
    EXPECT_EQ(e, Ecs::NullEntity);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "\"Archer\" lacks projectile"), 1);
}

} // namespace
} // namespace Client
