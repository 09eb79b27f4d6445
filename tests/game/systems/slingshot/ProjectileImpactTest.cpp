/*
 * Lets stones and arrows meet registered targets and checks the damage, what becomes of the
 * projectile, and the aiming preview. Target builds box colliders in the scene and lists them in
 * gameService.colliders beside their entity, which links a hit on a collider to the Damage
 * component that DamageOf reads. Stones come from the pool and go back to it. An arrow that hits
 * the door or the ground leaves an ArrowRemove holding the stuck object, while one that meets
 * nothing leaves none.
 */
#include "game/components/Character.h"
#include "game/components/Idents.h"
#include "game/systems/slingshot/SlingshotFixture.h"
#include "game/views/ProjectileStone.h"
#include "game/views/TrajectoryLine.h"

#include <glm/geometric.hpp>

namespace Client::Test {
namespace {

using namespace Components;

class ProjectileImpactTest : public SlingshotFixture {
protected:
    /// A registered target: colliders of `layer` standing for a new entity.
    Ecs::Entity Target(std::initializer_list<glm::vec3> colliders, int layer,
                       glm::vec3 size = {0.6f, 1.8f, 0.6f}) {
        const Ecs::Entity e = world->NewEntity();
        // Get adds the component when it is missing, so this line gives the target its Health.
        world->Get<Health>(e);
        for (const glm::vec3& at : colliders) {
            Engine::SceneObject& object = runtime.Scenes().CreateObject("target");
            object.SetLayer(layer);
            object.SetPosition(at);
            Engine::Collider& collider = object.AddBehaviour<Engine::Collider>();
            collider.SetBox(size);
            // There is one entry for each collider, so an entity with two boxes is listed twice
            // and one burst can count it twice.
            gameService.colliders.emplace_back(&collider, e);
        }
        return e;
    }
    // Has is asked first because Get would add a Damage to an untouched target; a missing
    // component reads as 0.
    int DamageOf(Ecs::Entity e) { return world->Has<Damage>(e) ? world->Get<Damage>(e).amount : 0; }
    /// A stone from the pool that touched something at `at` this frame.
    void BurstStoneAt(glm::vec3 at, int damage) {
        Engine::SceneObject& object = pools.projectile.Instantiate(*library->FindTemplate("Stone"));
        object.SetPosition(at);
        View::ProjectileStone* stone = object.GetBehaviour<View::ProjectileStone>();
        // The touch is set by hand, so the burst needs no flight and no real contact.
        stone->isCollision = true;
        ProjectileStone& flying = world->Get<ProjectileStone>(world->NewEntity());
        flying.view = stone;
        flying.damage = damage;
    }
    // A damage of -1 stands for the value in the arrow config, while 0 is kept as a real 0.
    Arrow& Shoot(glm::vec3 from, glm::vec3 velocity, int team, int damage = -1) {
        Arrow& arrow = world->Get<Arrow>(world->NewEntity());
        arrow.Init(from, velocity, team, &view->arrowConfig);
        arrow.damage = damage;
        return arrow;
    }
};

TEST_F(ProjectileImpactTest, ABurstDamagesEachColliderInItsRadiusOnceWhateverTheTeam) {
    const glm::vec3 centre{0, 0.1f, 20};
    const Ecs::Entity twoColliders = Target({{0.8f, 0.9f, 20}, {-0.8f, 0.9f, 20}}, 10);
    const Ecs::Entity enemy = Target({{0, 0.9f, 21}}, 11);
    const Ecs::Entity far = Target({{0, 0.9f, 25}}, 11);
    const Ecs::Entity door = Target({{0, 0.9f, 19}}, 12, {4, 2, 0.4f}); // not in the stone mask
    BurstStoneAt(centre, 40);
    Frames(2);
    EXPECT_EQ(DamageOf(twoColliders), 80) << "a body with two colliders in the blast is counted twice";
    EXPECT_EQ(DamageOf(enemy), 40);
    EXPECT_EQ(DamageOf(far), 0);
    EXPECT_EQ(DamageOf(door), 0);
    EXPECT_EQ(Count<ProjectileStone>(), 0u);
    EXPECT_EQ(pools.projectile.GetPoolContainer(*library->FindTemplate("Stone")).IdleCount(), 1u);
}

TEST_F(ProjectileImpactTest, ABurstOverADeadTargetGoesOnToTheOthers) {
    const Ecs::Entity gone = Target({{0, 0.9f, 20}}, 10);
    const Ecs::Entity alive = Target({{1, 0.9f, 20}}, 10);
    // The dead target's collider stays in the scene and in gameService.colliders, so the burst can
    // still find it and must go on past an entity that no longer lives.
    world->DelEntity(gone);
    BurstStoneAt({0, 0.1f, 20}, 25);
    Frames(2);
    EXPECT_EQ(DamageOf(alive), 25);
}

TEST_F(ProjectileImpactTest, AnEnemyArrowSticksInTheDoorAndDamagesItByItsConfig) {
    struct Case {
        int damage;
        int dealt;
    };
    float x = 0;
    for (const Case& c : {Case{-1, view->arrowConfig.damage}, Case{0, 0}, Case{7, 7}}) {
        SCOPED_TRACE(c.damage);
        x += 10; // each case's door stands apart
        const Ecs::Entity door = Target({{x, 1, 0}}, 12, {4, 2, 0.4f});
        // Without gravity the arrow keeps its height of 1 m and meets the door's face, 9.8 m away,
        // after 0.49 s at 20 m/s.
        Shoot({x, 1, 10}, {0, 0, -20}, Idents::Team::EnemyId, c.damage).useGravity = false;
        Seconds(1);
        EXPECT_EQ(DamageOf(door), c.dealt);
        // This covers the damage of 0 too: the door must still get a Damage marked as coming from
        // an arrow, with an amount of 0.
        EXPECT_TRUE(world->Get<Damage>(door).isArrow);
        EXPECT_EQ(Count<Arrow>(), 0u);
        for (Ecs::Entity e : world->Filter<Ecs::Inc<ArrowRemove>>()) {
            Engine::SceneObject& stuck = *world->Get<ArrowRemove>(e).transform;
            EXPECT_EQ(stuck.Parent(), nullptr);
            // The door is 0.4 m thick and centred on z = 0, so the face towards the arrow lies at
            // 0.2.
            EXPECT_NEAR(stuck.Position().z, 0.2f, 1e-3f) << "put back on the door's face";
            EXPECT_EQ(stuck.LocalScale(), assets->config.arrowHitScale);
            world->DelEntity(e);
        }
        world->DelEntity(door);
        // The door's entity is deleted but its collider object stays in the scene, so the list is
        // emptied here and the next door stands 10 m further on.
        gameService.colliders.clear();
    }
}

TEST_F(ProjectileImpactTest, ThePlayersArrowsPassTheDoorAndStickInTheGroundHarmlessly) {
    const Ecs::Entity door = Target({{0, 1, 5}}, 12, {4, 2, 0.4f});
    // The arrow reaches the door's near face at z = 4.8 after 0.32 s. With a gravity of 9.81 it is
    // then about 1.64 m up, inside the door's 0 to 2 m, so it really has to pass through.
    Shoot({0, 1.5f, 0}, {0, 2, 15}, Idents::Team::PlayerId);
    Seconds(2);
    EXPECT_EQ(DamageOf(door), 0);
    ASSERT_EQ(Count<ArrowRemove>(), 1u);
    for (Ecs::Entity e : world->Filter<Ecs::Inc<ArrowRemove>>())
        EXPECT_NEAR(world->Get<ArrowRemove>(e).transform->Position().y, 0.f, 1e-3f);
}

TEST_F(ProjectileImpactTest, AnArrowWithoutGravityFliesStraightAndOneThatMeetsNothingGoesAfterTenSeconds) {
    Shoot({0, 50, 0}, {0, 0, 30}, Idents::Team::PlayerId).useGravity = false;
    const Ecs::Entity e = *world->Filter<Ecs::Inc<Arrow>>().begin();
    Seconds(1);
    // One second at 30 m/s covers 30 m; the tolerance of 0.6 m is 0.02 s of flight.
    EXPECT_NEAR(glm::distance(world->Get<Arrow>(e).position, glm::vec3(0, 50, 30)), 0.f, 0.6f);
    EXPECT_EQ(world->Get<Arrow>(e).velocity, glm::vec3(0, 0, 30));
    Seconds(9.5f);
    EXPECT_EQ(Count<Arrow>(), 0u);
    EXPECT_EQ(Count<ArrowRemove>(), 0u);
}

TEST_F(ProjectileImpactTest, AStoneThatMeetsNothingIsClearedWithItsTrailAfterTenSeconds) {
    Engine::SceneObject& object = pools.projectile.Instantiate(*library->FindTemplate("Stone"));
    object.SetPosition({0, 80, 0});
    View::ProjectileStone* stone = object.GetBehaviour<View::ProjectileStone>();
    // From 80 m at 60 m/s, with a gravity of 9.81, the stone is still about 190 m up after 10 s,
    // so it is time that removes it and not the ground.
    stone->Launch({0, 60, 0}, {0, 0, 0}); // up, out of the field
    world->Get<ProjectileStone>(world->NewEntity()).view = stone;
    Seconds(9.5f);
    EXPECT_EQ(Count<ProjectileStone>(), 1u);
    Seconds(1);
    EXPECT_EQ(Count<ProjectileStone>(), 0u);
    EXPECT_EQ(pools.projectile.GetPoolContainer(*library->FindTemplate("Stone")).IdleCount(), 1u);
}

TEST_F(ProjectileImpactTest, ThePreviewFollowsTheBallisticPathAndItsMarkerSitsOnTheFirstGroundHit) {
    MakeSlingshot();
    UntilLoaded();
    Press();
    Frames(20); // the pouch is pulled all the way back
    const TrajectoryLine& line = *view->trajectoryView;
    const glm::vec3 origin = view->rabberPoint->Position();
    const glm::vec3 velocity = view->Object().Forward() * view->throwForce;
    const glm::vec3 g = physics->Gravity();
    // Point i lies 0.1 + 0.15 * i seconds along the throw, so 13 points, 0 to 12, reach 1.9 s.
    auto path = [&](int i) {
        const float t = 0.1f + 0.15f * float(i);
        return origin + velocity * t + g * t * t / 2.f;
    };
    int firstUnder = 0;
    while (path(firstUnder).y >= 0)
        ++firstUnder;
    // The ground has to cut the path somewhere among the 13 points; otherwise there would be no
    // shortened line and no pair of points around the marker to compare with.
    ASSERT_GT(firstUnder, 0);
    ASSERT_LT(firstUnder, 13);
    // The dots run along the throw up to the last one above the ground, where the marker lands.
    ASSERT_EQ(line.Count(), firstUnder);
    for (int i = 0; i < line.Count(); ++i)
        EXPECT_NEAR(glm::distance(line.GetPoint(i), path(i)), 0.f, 1e-3f);
    const glm::vec3 marker = view->trajectoryMarker->Position();
    EXPECT_NEAR(marker.y, 0.f, 0.05f); // the ground's collision margin
    // The marker is the hit itself and not one of the points, so it lies between the last point
    // above the ground and the first below it.
    EXPECT_GT(marker.z, path(firstUnder - 1).z);
    EXPECT_LT(marker.z, path(firstUnder).z);

    view->trajectotyMarkerGroundMask = 0; // a path that meets no ground
    Frames(1);
    EXPECT_EQ(line.Count(), 13);
    EXPECT_NEAR(glm::distance(view->trajectoryMarker->Position(), glm::vec3(0, 100, 0)), 0.f, 1e-3f);
}

} // namespace
} // namespace Client::Test
