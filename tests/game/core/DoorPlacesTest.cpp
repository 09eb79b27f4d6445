// The places along the door that a crowd of attackers spreads over.

#include "game/core/DoorPlaces.h"

#include "../systems/combat/CombatFixture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace Client {
namespace {

// Puts one door at the origin and lets tests claim places along it. `places` remembers its holders
// between calls, so later claims depend on earlier ones in the same test.
struct DoorPlacesTest : CombatTest::CombatFixture, ::testing::Test {
    DoorPlacesTest() {
        // The door must exist before its colliders are asked for; the list is then kept for the
        // whole test.
        Door({0, 0, 0});
        door = gameService.DoorColliders();
    }
    Engine::NavMesh& Mesh() { return Engine::NavMesh::Of(Scenes().Active()); }
    std::optional<glm::vec3> Claim(Ecs::Entity who, const glm::vec3& from, float radius, float reach) {
        return places.Claim(who, from, radius, reach, door, Mesh());
    }
    // `DistanceToColliders` gives nothing for an empty list, so the dereference relies on the door
    // built by the constructor.
    float ToDoor(const glm::vec3& at) { return *DistanceToColliders(door, at); }

    std::vector<const Engine::Collider*> door;
    DoorPlaces places;
};

// Distance over the ground, leaving height out.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST_F(DoorPlacesTest, ACrowdFillsThePlacesWithinReachOnTheMeshClearOfOneAnotherUntilNoneIsLeft) {
    struct Case {
        const char* name;
        float radius, reach;
        std::size_t atLeast; ///< Attackers of that size a 4 m door must find room for.
    };
    const Case cases[] = {
        {"swordsmen", 0.35f, 1.4f, 14},
        {"the test soldier", 0.4f, 1.5f, 10},
        {"spearmen", 0.35f, 1.9f, 14},
        {"knights", 0.55f, 2.1f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The crowd of the last case is still alive, so without this it would go on holding its
        // places.
        places.Clear();
        std::vector<glm::vec3> held;
        // The limit of 200 turns a door that never fills into a failed check below rather than an
        // endless loop.
        for (int i = 0; i < 200; ++i) {
            const Ecs::Entity who = world.NewEntity();
            world.Get<Components::Health>(who); // alive while the test runs
            // Attackers come from x = -3 to 3 in turn, at z = 20, so that claims start from points
            // spread across the front.
            const std::optional<glm::vec3> at = Claim(who, {float(i % 7) - 3, 0, 20}, c.radius, c.reach);
            if (!at)
                break;
            held.push_back(*at);
        }
        EXPECT_GE(held.size(), c.atLeast);
        EXPECT_LT(held.size(), 200u) << "the door's room ends";
        for (std::size_t i = 0; i < held.size(); ++i) {
            const glm::vec3& at = held[i];
            EXPECT_GE(ToDoor(at), c.radius) << "place " << i << " leaves room for the body";
            EXPECT_LT(ToDoor(at), c.reach) << "place " << i << " is within reach";
            EXPECT_GE(at.z, 0.f) << "place " << i << " is on the attackers' side";
            glm::vec3 onMesh;
            EXPECT_TRUE(Mesh().SamplePosition(at, 0.1f, onMesh)) << "place " << i;
            // Bodies of one radius touch at twice that distance, so for 0.35 the centres must be
            // 0.7 apart; `j < i` checks each pair once.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GE(Flat(at, held[j]), 2 * c.radius) << "places " << j << " and " << i;
        }
    }
}

TEST_F(DoorPlacesTest, TheFirstToComeStandInFrontAndNearTheirWay) {
    const Ecs::Entity first = world.NewEntity();
    world.Get<Components::Health>(first);
    const std::optional<glm::vec3> at = Claim(first, {-1.5f, 0, 20}, 0.4f, 1.5f);
    ASSERT_TRUE(at);
    EXPECT_LT(ToDoor(*at), 0.8f) << "the front row";
    EXPECT_NEAR(at->x, -1.5f, 0.5f) << "straight ahead of where it came from";
}

TEST_F(DoorPlacesTest, APlaceIsKeptByItsHolderAndFreedWhenItLeavesOrDies) {
    const float radius = 0.4f, reach = 1.5f;
    std::vector<Ecs::Entity> crowd;
    std::vector<glm::vec3> held;
    for (;;) {
        const Ecs::Entity who = world.NewEntity();
        world.Get<Components::Health>(who);
        const std::optional<glm::vec3> at = Claim(who, {0, 0, 20}, radius, reach);
        if (!at) {
            // The refused attacker is removed, so the living crowd is just the holders.
            world.DelEntity(who);
            break;
        }
        crowd.push_back(who);
        held.push_back(*at);
    }
    ASSERT_GT(crowd.size(), 2u);
    // Asking again from another spot must give back the same point, not choose a nearer one.
    EXPECT_EQ(Claim(crowd[1], {5, 0, 9}, radius, reach), held[1]) << "a holder keeps its place";

    const Ecs::Entity late = world.NewEntity();
    world.Get<Components::Health>(late);
    ASSERT_FALSE(Claim(late, {0, 0, 20}, radius, reach)) << "the door is full";
    // The door was full, so the place given up is the one free for `late`, and the answer can be
    // compared exactly.
    places.Release(crowd[0]);
    EXPECT_EQ(Claim(late, {0, 0, 20}, radius, reach), held[0]) << "one that left gave its place up";

    const Ecs::Entity later = world.NewEntity();
    world.Get<Components::Health>(later);
    ASSERT_FALSE(Claim(later, {0, 0, 20}, radius, reach));
    // There is no `Release` here: the next claim has to find out by itself that the holder is
    // gone.
    world.DelEntity(crowd[2]);
    EXPECT_EQ(Claim(later, {0, 0, 20}, radius, reach), held[2]) << "the dead hold no place";
}

TEST_F(DoorPlacesTest, AnAttackerBehindTheDoorStandsBehindItAndADoorWithoutCollidersHasNoPlaces) {
    const Ecs::Entity who = world.NewEntity();
    world.Get<Components::Health>(who);
    const std::optional<glm::vec3> at = Claim(who, {1, 0, -20}, 0.4f, 1.5f);
    ASSERT_TRUE(at);
    // It came from z = -20, so its place must be on the negative side of the door, which stands at
    // z = 0.
    EXPECT_LT(at->z, -0.2f);
    // The fixture's `Claim` passes the real door, so the empty list needs a direct call.
    EXPECT_FALSE(places.Claim(world.NewEntity(), {0, 0, 20}, 0.4f, 1.5f, {}, Mesh()));
    EXPECT_FALSE(DistanceToColliders({}, {0, 0, 0}));
}

} // namespace
} // namespace Client
