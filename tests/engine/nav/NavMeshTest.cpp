/*
 * Bakes navigation meshes from small scenes built in code and checks point queries, agent
 * movement, refused requests and the reuse of earlier bakes. The fixture places its geometry
 * without baking it, so each of its tests calls Bake itself, one of them after an agent already
 * exists. Agents walk while Frames runs, so places and distances are read after it. A fresh bake
 * and one opened from a cache both return true, and the tests tell them apart by the logged text
 * and the cache size. The last two tests build scenes that cannot be baked and check the logged
 * reason.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/nav/NavGeometry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace Engine::Testing {
namespace {

/// A 40 x 40 m ground with a 4 x 4 m block in its middle, baked; frames move the agents.
struct NavFixture : RuntimeFixture, ::testing::Test {
    NavFixture() {
        NavMesh::Install(runtime);
        // A box 1 m high centred at y = -0.5 has its top at y = 0, so tests can use y = 0 as
        // walking height. The ground spans -20 to 20 in x and z.
        Place("ground", {0, -0.5f, 0}, {40, 1, 40}, NavGeometry::Kind::Walkable);
        // The block stands on the ground, from y = 0 to 2, and covers -2 to 2 in x and z. It lies
        // across a straight walk along z = 0.
        Place("block", {0, 1, 0}, {4, 2, 4}, NavGeometry::Kind::Obstacle);
    }
    void Place(const std::string& name, const glm::vec3& position, const glm::vec3& size,
               NavGeometry::Kind kind) {
        SceneObject& o = Scenes().CreateObject(name);
        o.SetPosition(position);
        o.AddBehaviour<Collider>().SetBox(size);
        o.AddBehaviour<NavGeometry>(kind);
    }
    NavMesh& Mesh() { return NavMesh::Of(Scenes().Active()); }
    // The object is put in place before the behaviour is added, so the agent starts from the
    // position the test asks for.
    NavAgent& Agent(const glm::vec3& position) {
        SceneObject& o = Scenes().CreateObject("agent");
        o.SetPosition(position);
        return o.AddBehaviour<NavAgent>();
    }
};

TEST_F(NavFixture, TheBakeIsLoggedWithItsTimeAndLeavesTheBlockTopOut) {
    // The capture must exist before the bake to see its message.
    LogCapture log;
    ASSERT_TRUE(Mesh().Bake({}));
    EXPECT_EQ(log.Count(LogLevel::Info, "baked in"), 1);
    EXPECT_GT(Mesh().PolygonCount(), 0);
    glm::vec3 p;
    // The point is 0.1 m above the block's top and 2.1 m above the ground. With a reach of 1.5 m,
    // a polygon on top of the block is all that could be found.
    EXPECT_FALSE(Mesh().SamplePosition({0, 2.1f, 0}, 1.5f, p)) << "the top of an obstacle is not walkable";
}

TEST_F(NavFixture, NearestPointWithinAndBeyondTheDistance) {
    ASSERT_TRUE(Mesh().Bake({}));
    struct Case {
        glm::vec3 from;
        float maxDistance;
        bool found;
    };
    // The ground ends at x = 20, and the mesh slightly inside that because the bake keeps the
    // agent radius clear. From x = 25 the gap is just over 5 m, so 6 m reaches it and 4 m does
    // not.
    const Case cases[] = {
        {{10, 2, 10}, 3, true},    // 2 m above the ground
        {{10, 2, 10}, 1, false},   // ... but not within 1 m
        {{25, 0, 0}, 6, true},     // 5 m beyond the edge
        {{25, 0, 0}, 4, false},    //
        {{100, 0, 100}, 10, false} // nowhere near
    };
    for (const Case& c : cases) {
        // A value far off the ground, so that an untouched output can be told from a found point.
        glm::vec3 nearest(-99);
        EXPECT_EQ(Mesh().SamplePosition(c.from, c.maxDistance, nearest), c.found)
            << c.from.x << " " << c.maxDistance;
        if (c.found)
            EXPECT_LE(glm::distance(nearest, c.from), c.maxDistance);
        else
            EXPECT_EQ(nearest, glm::vec3(-99)); // left as it was
    }
    glm::vec3 unused;
    EXPECT_FALSE(Mesh().SamplePosition({std::numeric_limits<float>::quiet_NaN(), 0, 0}, 5, unused));
}

TEST_F(NavFixture, AnAgentWalksAroundTheBlockToItsDestinationWithTheRemainingDistanceFalling) {
    ASSERT_TRUE(Mesh().Bake({}));
    NavAgent& agent = Agent({-10, 0, 0});
    agent.SetSpeed(4);
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    EXPECT_TRUE(agent.HasPath());
    // Gives the path request time to be answered, so that the remaining distance below is that of
    // a real path.
    Frames(2);
    EXPECT_FALSE(agent.PathPending());
    float last = agent.RemainingDistance();
    EXPECT_GT(last, 19.5f); // the way round the block is longer than the straight 20 m
    bool facedTheWay = false;
    // 20 m at 4 m/s takes about 5 s, or 300 frames at 60 a second. The limit of 600 leaves room
    // for the detour and still ends the loop if the agent gets stuck.
    for (int i = 0; i < 60 * 10 && agent.RemainingDistance() > 0.05f; ++i) {
        Frames(1);
        const float now = agent.RemainingDistance();
        // The small allowance is per frame, against the previous frame's value, and lets the
        // distance waver slightly while the agent steers.
        EXPECT_LE(now, last + 0.02f) << "frame " << i;
        last = now;
        EXPECT_LE(glm::length(agent.Velocity()), 4.01f);
        // Above 0.9 means within about 26 degrees of +x. One such frame is enough, since the agent
        // faces other ways while it rounds the block.
        facedTheWay = facedTheWay || glm::dot(agent.Object().Forward(), glm::vec3(1, 0, 0)) > 0.9f;
    }
    EXPECT_LE(agent.RemainingDistance(), 0.05f);
    EXPECT_NEAR(glm::distance(agent.Object().Position(), glm::vec3(10, 0, 0)), 0, 0.2f);
    EXPECT_TRUE(facedTheWay) << "the agent turns its object along its motion";
    Frames(30);
    EXPECT_LT(glm::length(agent.Velocity()), 0.1f) << "it stopped at the end";
}

TEST_F(NavFixture, AnAgentStopsAtItsStoppingDistance) {
    ASSERT_TRUE(Mesh().Bake({}));
    NavAgent& agent = Agent({-10, 0, 10});
    agent.SetStoppingDistance(2);
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    Frames(60 * 12);
    // The walk along z = 10 is clear of the block, so the agent should halt 2 m short of x = 10,
    // at about 8.
    EXPECT_NEAR(agent.Object().Position().x, 8, 0.6f);
    EXPECT_LE(agent.RemainingDistance(), 2.6f);
}

TEST_F(NavFixture, AnAgentOffTheMeshIsNotOnItAndCannotBeSent) {
    ASSERT_TRUE(Mesh().Bake({}));
    NavAgent& agent = Agent({100, 0, 100});
    EXPECT_FALSE(agent.IsOnNavMesh());
    // This destination is on the ground, so the refusal comes from where the agent stands.
    EXPECT_FALSE(agent.SetDestination({0, 0, 10}));
    Frames(5);
    EXPECT_EQ(agent.Object().Position(), glm::vec3(100, 0, 100));
    // Warp works from off the mesh and is the way back onto it.
    EXPECT_TRUE(agent.Warp({10, 0, 10}));
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavFixture, ADisabledAgentStopsAndLeavesTheCrowd) {
    ASSERT_TRUE(Mesh().Bake({}));
    NavAgent& agent = Agent({-10, 0, 10});
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    Frames(60);
    agent.SetEnabled(false);
    // No frame runs in between: disabling takes the agent out of the crowd at once.
    EXPECT_EQ(Mesh().AgentCount(), 0);
    EXPECT_FALSE(agent.IsOnNavMesh());
    const glm::vec3 stoppedAt = agent.Object().Position();
    Frames(60);
    EXPECT_EQ(agent.Object().Position(), stoppedAt);
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    // Enabling joins the crowd afresh. The earlier destination is forgotten, and without a path
    // the remaining distance is 0.
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0);
}

TEST_F(NavFixture, NonFiniteDestinationsAreRefusedWithAWarning) {
    ASSERT_TRUE(Mesh().Bake({}));
    NavAgent& agent = Agent({5, 0, 5});
    LogCapture log;
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(agent.SetDestination({inf, 0, 0}));
    EXPECT_FALSE(agent.Warp({0, std::numeric_limits<float>::quiet_NaN(), 0}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "not finite"), 2);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavFixture, AnObjectMovedByOtherCodeTakesItsAgentAlong) {
    ASSERT_TRUE(Mesh().Bake({}));
    NavAgent& agent = Agent({-10, 0, 10});
    Frames(1);
    // The object is moved directly, not through Warp. The agent has to notice the change in the
    // next frame and go along, instead of pulling the object back.
    agent.Object().SetPosition({10, 0, -10});
    Frames(1);
    EXPECT_NEAR(glm::distance(agent.Object().Position(), glm::vec3(10, 0, -10)), 0,
                0.2f); // on the mesh surface
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({12, 0, -10}));
    Frames(120);
    EXPECT_NEAR(agent.Object().Position().x, 12, 0.2f);
}

TEST_F(NavFixture, AgentsEnabledBeforeTheBakeJoinTheCrowdWhenItIsBaked) {
    NavAgent& agent = Agent({5, 0, 5});
    EXPECT_FALSE(agent.IsOnNavMesh());
    ASSERT_TRUE(Mesh().Bake({}));
    // The bake itself adds the waiting agent, without a frame in between.
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavFixture, ABakeWithACacheOpensTheMeshOfTheSameGeometryAndSettingsAndBakesAnyOther) {
    SceneObject& block = *Scenes().Active().FindRoot("block");
    NavBakeSettings wider;
    wider.agentRadius = 1.5f;
    struct Case {
        const char* change;
        glm::vec3 blockAt;
        NavBakeSettings settings;
        bool opened;
        bool groundBesideTheBlockWalkable;
    };
    const Case cases[] = {
        {"nothing", {0, 1, 0}, {}, true, false},
        {"the block moved away", {12, 1, 12}, {}, false, true},
        {"the agents are wider", {0, 1, 0}, wider, false, false},
    };
    for (const Case& c : cases) {
        // A new cache for each case, so its size tells the outcome: 1 if the second bake was
        // opened, 2 if it was added.
        NavBakeCache cache;
        // The block outlives each case, so it returns to the common starting place before the
        // first bake.
        block.SetPosition({0, 1, 0});
        ASSERT_TRUE(Mesh().Bake({}, &cache));
        block.SetPosition(c.blockAt);
        // Starts after the first bake, whose own "baked in" message must not be counted.
        LogCapture log;
        ASSERT_TRUE(Mesh().Bake(c.settings, &cache)) << c.change;
        EXPECT_EQ(log.Count(LogLevel::Info, "opened from an earlier bake in"), c.opened ? 1 : 0) << c.change;
        EXPECT_EQ(log.Count(LogLevel::Info, "baked in"), c.opened ? 0 : 1) << c.change;
        EXPECT_EQ(cache.Size(), c.opened ? 1u : 2u) << c.change;
        glm::vec3 p;
        // The point is at the foot of the block's side. While the block stands there, the cleared
        // agent radius keeps the mesh more than 0.3 m away; once it has moved to cover 10 to 14,
        // the ground here is open.
        EXPECT_EQ(Mesh().SamplePosition({2, 0, 0}, 0.3f, p), c.groundBesideTheBlockWalkable) << c.change;
        EXPECT_FLOAT_EQ(Mesh().Settings().agentRadius, c.settings.agentRadius) << c.change;
    }
}

TEST_F(NavFixture, AnOpenedMeshWalksAnAgentExactlyAsTheBakedOne) {
    auto walk = [&](NavBakeCache& cache) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns
        // one.
        EXPECT_TRUE(Mesh().Bake({}, &cache));
        NavAgent& agent = Agent({-10, 0, 3});
        agent.SetSpeed(4);
        EXPECT_TRUE(agent.SetDestination({10, 0, -3}));
        Frames(120);
        const glm::vec3 at = agent.Object().Position();
        // Takes the first walker out of the crowd, so that it cannot get in the way of the second.
        agent.SetEnabled(false);
        return at;
    };
    NavBakeCache cache;
    const glm::vec3 baked = walk(cache);
    const glm::vec3 opened = walk(cache);
    // Still one entry, so the second walk used the opened mesh.
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_GT(glm::distance(baked, glm::vec3(-10, 0, 3)), 5.f) << "it walked";
    EXPECT_EQ(opened, baked);
}

TEST_F(NavFixture, TheCacheKeepsOnlyItsLastBakes) {
    NavBakeCache cache;
    SceneObject& block = *Scenes().Active().FindRoot("block");
    LogCapture log;
    // Runs capacity + 1 times with a different block position each time, one more than the cache
    // can hold.
    for (std::size_t i = 0; i <= NavBakeCache::capacity; ++i) {
        block.SetPosition({static_cast<float>(i), 1, 0});
        ASSERT_TRUE(Mesh().Bake({}, &cache));
    }
    EXPECT_EQ(cache.Size(), NavBakeCache::capacity);
    block.SetPosition({0, 1, 0}); // the first, pushed out by the last
    ASSERT_TRUE(Mesh().Bake({}, &cache));
    block.SetPosition({static_cast<float>(NavBakeCache::capacity), 1, 0});
    ASSERT_TRUE(Mesh().Bake({}, &cache));
    // The loop bakes capacity + 1 times and the return to the first position once more. Only the
    // last position is still held, and is opened.
    EXPECT_EQ(log.Count(LogLevel::Info, "baked in"), NavBakeCache::capacity + 2);
    EXPECT_EQ(log.Count(LogLevel::Info, "opened from an earlier bake"), 1);
}

TEST(NavMeshBakeTest, ASceneWithoutWalkableGeometryIsNotBakedAndSaysSo) {
    RuntimeFixture f;
    LogCapture log;
    SceneObject& block = f.Scenes().CreateObject("block");
    block.AddBehaviour<Collider>().SetBox({2, 2, 2});
    block.AddBehaviour<NavGeometry>(NavGeometry::Kind::Obstacle);
    EXPECT_FALSE(NavMesh::Of(f.Scenes().Active()).Bake({}));
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "was not baked: at the scene: expected walkable geometry marked with a "
                        "collider (found none)"),
              1);
    glm::vec3 p;
    EXPECT_FALSE(NavMesh::Of(f.Scenes().Active()).SamplePosition({0, 0, 0}, 10, p));
}

TEST(NavMeshBakeTest, GroundNarrowerThanTheAgentsIsNotBakedAndTheStepIsNamed) {
    RuntimeFixture f;
    LogCapture log;
    SceneObject& ledge = f.Scenes().CreateObject("ledge");
    // Keeping 0.5 m from every edge would take ground more than 1 m wide, and this ledge is 0.4 m.
    ledge.AddBehaviour<Collider>().SetBox({0.4f, 0.2f, 0.4f});
    ledge.AddBehaviour<NavGeometry>(NavGeometry::Kind::Walkable);
    NavBakeSettings settings;
    settings.agentRadius = 0.5f;
    EXPECT_FALSE(NavMesh::Of(f.Scenes().Active()).Bake(settings));
    EXPECT_EQ(log.Count(LogLevel::Error, "was not baked: at the walkable surface: expected ground left after "
                                         "keeping the agent radius from walls and obstacles (found none)"),
              1);
}

} // namespace
} // namespace Engine::Testing
