/*
 * Checks that an entity filter holds exactly the live entities whose components match its included
 * and excluded types, and that walking one stays correct while entities change. Most tests fill a
 * world through Crowd, take a filter by signature, change entities inside or outside a loop, then
 * compare the visited entities and the count with worked-out results. The rule behind the loop
 * tests is that a leaver not yet reached is skipped at once, while a joiner counts at once but is
 * walked only after the outermost loop over that filter has ended. Later tests cover component
 * access during such loops and compare the filter with a simple model under random changes.
 */
#include "ecs/Filter.h"

#include "ecs/TestComponents.h"
#include "ecs/World.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

using namespace EcsTests;
using Ecs::Entity;
using Ecs::Exc;
using Ecs::Inc;
using Ecs::World;

namespace {

// Copies the members in walk order. The walk is over before the list is returned, so callers can
// change the world while going through the copy.
std::vector<Entity> Members(Ecs::Filter& filter) {
    std::vector<Entity> members;
    for (const Entity e : filter) {
        members.push_back(e);
    }
    return members;
}

// A set drops repeats, so its size falls below Count() if the walk yields an entity twice; tests
// compare the two for that reason.
std::set<std::uint32_t> Indexes(Ecs::Filter& filter) {
    std::set<std::uint32_t> indexes;
    for (const Entity e : filter) {
        indexes.insert(e.index);
    }
    return indexes;
}

/// A world of `count` entities carrying Position, every other one also Health.
struct Crowd {
    // Position's x is set to the entity's place in `entities`, which lets tests recognise an
    // entity by its value. Health goes to the even places: a count of 5 gives it to 0, 2 and 4, so
    // three of the five.
    explicit Crowd(int count) {
        for (int i = 0; i < count; ++i) {
            entities.push_back(world.NewEntity());
            // Get attaches the component when the entity lacks it, so this one call both adds
            // Position and writes to it.
            world.Get<Position>(entities.back()).x = float(i);
            if (i % 2 == 0) {
                world.Get<Health>(entities.back());
            }
        }
    }
    World world;
    std::vector<Entity> entities;
};

} // namespace

TEST(Filter, FollowsIncludedAndExcludedTypes) {
    World world;
    // The filter is taken while the world is still empty, so its members can come only from the
    // changes made afterwards.
    Ecs::Filter& moving = world.Filter<Inc<Position, Velocity>, Exc<Tag>>();
    const Entity e = world.NewEntity();

    // One change and whether the entity belongs to the filter after it. The steps build on each
    // other, since all of them act on the same entity.
    struct Step {
        void (*change)(World&, Entity);
        bool member;
    };
    // Position alone is not enough, and Velocity completes the match. Health is in neither list
    // and changes nothing. Tag shuts the entity out until it is removed, and destroying the entity
    // ends its membership although it matched just before.
    const std::vector<Step> steps = {
        {[](World& w, Entity x) { w.Get<Position>(x); }, false},
        {[](World& w, Entity x) { w.Get<Velocity>(x); }, true},
        {[](World& w, Entity x) { w.Get<Health>(x); }, true},
        {[](World& w, Entity x) { w.Get<Tag>(x); }, false},
        {[](World& w, Entity x) { w.Del<Tag>(x); }, true},
        {[](World& w, Entity x) { w.Del<Position>(x); }, false},
        {[](World& w, Entity x) { w.Get<Position>(x); }, true},
        {[](World& w, Entity x) { w.DelEntity(x); }, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].change(world, e);
        EXPECT_EQ(moving.Count(), steps[i].member ? 1u : 0u) << "step " << i;
        EXPECT_EQ(moving.Empty(), !steps[i].member) << "step " << i;
        EXPECT_EQ(Members(moving), steps[i].member ? std::vector<Entity>{e} : std::vector<Entity>{})
            << "step " << i;
    }
}

TEST(Filter, IsBuiltFromExistingEntitiesAndCachedPerSignature) {
    Crowd crowd(10);
    // The entities exist before either filter is asked for, so the first request has to collect
    // them. Of 10 entities the 5 even ones have Health and the 5 odd ones do not.
    Ecs::Filter& withHealth = crowd.world.Filter<Inc<Health, Position>>();
    Ecs::Filter& withoutHealth = crowd.world.Filter<Inc<Position>, Exc<Health>>();

    EXPECT_EQ(withHealth.Count(), 5u);
    EXPECT_EQ(withoutHealth.Count(), 5u);
    // The order of the included types is not part of the signature. The extra parentheses keep the
    // comma between template arguments from splitting the macro's arguments.
    EXPECT_EQ((&crowd.world.Filter<Inc<Position, Health>>()), &withHealth);
    EXPECT_EQ((&crowd.world.Filter<Inc<Position>, Exc<Health>>()), &withoutHealth);
    EXPECT_NE(&crowd.world.Filter<Inc<Position>>(), &withoutHealth);
    // No entity carries Tag, so excluding it removes nobody, yet the signature differs and so must
    // the filter.
    EXPECT_NE((&crowd.world.Filter<Inc<Position>, Exc<Tag>>()), &withoutHealth);
    for (const Entity e : withHealth) {
        EXPECT_EQ(int(crowd.world.Get<Position>(e).x) % 2, 0);
    }
}

TEST(Filter, EachWorldKeepsItsOwnFilterOfASignature) {
    // Worlds made and destroyed in turn, asked for the same signatures in changing orders: each answer
    // is the asking world's own filter, with that world's members.
    std::optional<Crowd> gone(4);
    (void)gone->world.Filter<Inc<Position>, Exc<Health>>();
    Crowd small(2);
    // The first world goes away after its filter was made and before the next world is built, so a
    // filter remembered from it must not be handed to a later world.
    gone.reset();
    Crowd large(6);
    (void)small.world.Filter<Inc<Position, Health>>();
    Ecs::Filter& largeWithout = large.world.Filter<Inc<Position>, Exc<Health>>();
    Ecs::Filter& largeWith = large.world.Filter<Inc<Health, Position>>();
    Ecs::Filter& smallWithout = small.world.Filter<Inc<Position>, Exc<Health>>();
    Ecs::Filter& smallWith = small.world.Filter<Inc<Health, Position>>();

    // With 6 entities, 0, 2 and 4 have Health and 1, 3 and 5 do not; with 2 entities it is one of
    // each. The differing counts reveal a filter taken from the wrong world.
    EXPECT_EQ(largeWithout.Count(), 3u);
    EXPECT_EQ(largeWith.Count(), 3u);
    EXPECT_EQ(smallWithout.Count(), 1u);
    EXPECT_EQ(smallWith.Count(), 1u);
    EXPECT_EQ((&small.world.Filter<Inc<Position, Health>>()), &smallWith);
    EXPECT_EQ((&large.world.Filter<Inc<Position, Health>>()), &largeWith);
    EXPECT_EQ((&small.world.Filter<Inc<Position>, Exc<Health>>()), &smallWithout);
    EXPECT_EQ(Members(largeWith),
              (std::vector<Entity>{large.entities[0], large.entities[2], large.entities[4]}));

    // Entity 1 of the large world gains Health, raising that world's count from 3 to 4 while the
    // small world's stays at 1.
    large.world.Get<Health>(large.entities[1]);
    EXPECT_EQ((large.world.Filter<Inc<Health, Position>>().Count()), 4u);
    EXPECT_EQ((small.world.Filter<Inc<Health, Position>>().Count()), 1u);
}

TEST(Filter, RejectsContradictorySignatures) {
    World world;
    // In a debug build the statement must end the process with a matching message; with NDEBUG
    // defined the macro only runs it and expects no death.
    EXPECT_DEBUG_DEATH((world.Filter<Inc<Position>, Exc<Position>>()),
                       "Broken invariant.*EcsTests::Position is both included and excluded");
    EXPECT_DEBUG_DEATH((world.Filter<Inc<Position, Position>>()),
                       "Broken invariant.*EcsTests::Position is included twice");
    EXPECT_DEBUG_DEATH((world.Filter<Inc<Position>, Exc<Tag, Tag>>()),
                       "Broken invariant.*EcsTests::Tag is excluded twice");
}

TEST(Filter, EntityJoiningDuringALoopIsSeenFromTheNextLoop) {
    Crowd crowd(6);
    Ecs::Filter& filter = crowd.world.Filter<Inc<Health>>();
    std::vector<Entity> joined;
    int visited = 0;
    for (const Entity e : filter) {
        ++visited;
        const Entity created = crowd.world.NewEntity();
        crowd.world.Get<Health>(created);
        joined.push_back(created);
        // Attaches Health to entity 1 in the first pass; the later passes find it already there,
        // so it joins only once.
        crowd.world.Get<Health>(crowd.entities[1]);
        EXPECT_NE(e, crowd.entities[1]);
        EXPECT_TRUE(std::ranges::find(joined, e) == joined.end());
    }
    // The walk covers the starting members 0, 2 and 4. Each pass adds one new entity and the first
    // also adds entity 1, so the count ends at 3 + 3 + 1 = 7.
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(filter.Count(), 7u);
    EXPECT_EQ(Members(filter).size(), 7u);
}

TEST(Filter, ManyJoinersDuringALoopLeaveTheWalkOverTheMembersItStartedWith) {
    // Far more joiners than the members reserved: the walk must still see exactly its own members,
    // including a removal made after the joiners came.
    Crowd crowd(6);
    World& world = crowd.world;
    Ecs::Filter& filter = world.Filter<Inc<Position>>();
    const std::vector<Entity> order = Members(filter);
    std::vector<Entity> visited;
    for (const Entity e : filter) {
        visited.push_back(e);
        if (e == order[0]) {
            for (int i = 0; i < 1000; ++i) {
                // No entity of the crowd has a negative x, so -1 marks a joiner for the check
                // below.
                world.Get<Position>(world.NewEntity()).x = -1;
            }
            // Removed after the joiners have come, while the walk has still to reach it: it must
            // be skipped even if the member storage has grown meanwhile.
            world.Del<Position>(order[4]);
        }
        EXPECT_NE(world.Get<Position>(e).x, -1) << "a joiner was visited";
    }
    EXPECT_EQ(visited, (std::vector<Entity>{order[0], order[1], order[2], order[3], order[5]}));
    // 6 members, plus 1000 joiners, less the one removed.
    EXPECT_EQ(filter.Count(), 1005u);
    const std::vector<Entity> after = Members(filter);
    EXPECT_EQ(after.size(), 1005u);
    EXPECT_EQ(Indexes(filter).size(), 1005u) << "every member once";
}

TEST(Filter, EntityJoiningDuringNestedLoopsIsSeenOnceTheOutermostEnds) {
    Crowd crowd(3);
    World& world = crowd.world;
    Ecs::Filter& filter = world.Filter<Inc<Position>>();
    Entity joiner;
    std::vector<std::size_t> innerCounts;
    for (const Entity outer : filter) {
        if (outer == crowd.entities[0]) {
            // Created in the first outer pass, before any inner loop starts, so each of the three
            // inner loops could wrongly meet it.
            joiner = world.NewEntity();
            world.Get<Position>(joiner);
        }
        std::size_t inner = 0;
        for (const Entity e : filter) {
            EXPECT_NE(e, joiner);
            ++inner;
        }
        innerCounts.push_back(inner);
        EXPECT_EQ(filter.Count(), 4u) << "the joiner counts at once";
    }
    // The end of an inner loop must not let the joiner into the walk, because the outer loop is
    // still open; otherwise the second and third counts would be 4.
    EXPECT_EQ(innerCounts, (std::vector<std::size_t>{3, 3, 3}));
    EXPECT_TRUE(Indexes(filter).contains(joiner.index));
    world.Del<Position>(joiner);
    EXPECT_EQ(Members(filter).size(), 3u);
}

TEST(Filter, EntityLeavingDuringALoopIsNotVisitedAfterwards) {
    Crowd crowd(8);
    World& world = crowd.world;
    Ecs::Filter& filter = world.Filter<Inc<Position>>();
    const std::vector<Entity> order = Members(filter);
    std::vector<Entity> visited;
    for (const Entity e : filter) {
        visited.push_back(e);
        if (e == order[0]) {
            world.Del<Position>(order[2]); // leaves; keeps Health
            world.DelEntity(order[3]);     // destroyed
            world.Del<Position>(order[4]); // leaves and comes back in the same loop
            world.Get<Position>(order[4]);
            world.Del<Position>(e); // the current entity leaves
        }
    }
    // order[4] is missing although it is a member again: coming back during the loop makes it a
    // joiner. order[0] is here because it was being visited when it left.
    const std::vector<Entity> expected = {order[0], order[1], order[5], order[6], order[7]};
    EXPECT_EQ(visited, expected);
    // Of 8 members, 0, 2 and 3 are gone for good; 4 left and returned, so 5 remain.
    EXPECT_EQ(filter.Count(), 5u);
    EXPECT_EQ(Indexes(filter), (std::set<std::uint32_t>{order[1].index, order[4].index, order[5].index,
                                                        order[6].index, order[7].index}));
    EXPECT_TRUE(world.Has<Health>(order[2]));
}

TEST(Filter, NestedLoopsOverTheSameFilter) {
    Crowd crowd(5);
    World& world = crowd.world;
    Ecs::Filter& filter = world.Filter<Inc<Position>>();
    int pairs = 0;
    std::set<std::uint32_t> outerVisited;
    for (const Entity outer : filter) {
        outerVisited.insert(outer.index);
        for (const Entity inner : filter) {
            ++pairs;
            // Only entity 3 matches, and the first condition keeps the inner loop from destroying
            // the entity the outer loop is standing on.
            if (inner != outer && world.Get<Position>(inner).x == 3) {
                world.DelEntity(inner);
            }
        }
    }
    // The first outer pass removes #3 in its inner loop, which has seen all 5; the outer loop then
    // skips #3 and each of its 3 other passes sees 4.
    EXPECT_FALSE(outerVisited.contains(crowd.entities[3].index));
    EXPECT_EQ(outerVisited.size(), 4u);
    EXPECT_EQ(pairs, 5 + 3 * 4);
    EXPECT_EQ(filter.Count(), 4u);
}

TEST(Filter, LoopLeftByAnExceptionKeepsTheFilterConsistent) {
    Crowd crowd(4);
    World& world = crowd.world;
    Ecs::Filter& filter = world.Filter<Inc<Position>>();
    EXPECT_THROW(
        {
            for (const Entity e : filter) {
                // Leaves a removal made in an open loop just before the exception unwinds it, so
                // the filter has to settle its state without the loop reaching its end.
                world.Del<Position>(e);
                throw std::runtime_error("stop");
            }
        },
        std::runtime_error);
    EXPECT_EQ(filter.Count(), 3u);
    EXPECT_EQ(Members(filter).size(), 3u);
    // A removal after the abandoned loop must work as usual, taking the members from 3 to 2.
    world.Del<Position>(Members(filter).front());
    EXPECT_EQ(Members(filter).size(), 2u);
}

TEST(Filter, AgreesWithAModelUnderRandomChanges) {
    World world;
    Ecs::Filter& filter = world.Filter<Inc<Position, Velocity>, Exc<Tag>>();
    std::vector<Entity> entities;
    // The fixed seed makes a failing round come back on each run of the same build.
    std::mt19937 random(7);
    // The model: membership worked out afresh from the components, independently of the filter's
    // own bookkeeping.
    const auto member = [&](Entity e) {
        return world.Has<Position>(e) && world.Has<Velocity>(e) && !world.Has<Tag>(e);
    };
    // Kinds 0 to 2 attach a type, 3 to 5 remove one, 6 destroys the entity, and 7 creates one with
    // Velocity and ignores `e`.
    const auto change = [&](Entity e, int what) {
        switch (what) {
        case 0:
            world.Get<Position>(e);
            break;
        case 1:
            world.Get<Velocity>(e);
            break;
        case 2:
            world.Get<Tag>(e);
            break;
        case 3:
            world.Del<Position>(e);
            break;
        case 4:
            world.Del<Velocity>(e);
            break;
        case 5:
            world.Del<Tag>(e);
            break;
        case 6:
            world.DelEntity(e);
            break;
        default:
            entities.push_back(world.NewEntity());
            world.Get<Velocity>(entities.back());
            break;
        }
    };
    for (int round = 0; round < 300; ++round) {
        std::erase_if(entities, [&](Entity e) { return !world.IsAlive(e); });
        // Every third round makes its changes inside a walk, one per visited entity; the other
        // rounds make a single change outside any loop.
        if (round % 3 == 0) {
            std::set<std::uint32_t> visited;
            for (const Entity e : filter) {
                // Each entity must match at the moment it is visited, whatever earlier passes
                // changed, and must not have been visited before.
                ASSERT_TRUE(member(e));
                ASSERT_TRUE(visited.insert(e.index).second);
                if (!entities.empty()) {
                    change(entities[random() % entities.size()], int(random() % 8));
                }
            }
        } else if (entities.empty()) {
            // Kind 7 does not use its entity, so the null one will do; this is how the first
            // entity comes to exist.
            change(Ecs::NullEntity, 7);
        } else {
            change(entities[random() % entities.size()], int(random() % 8));
        }
        std::set<std::uint32_t> expected;
        for (const Entity e : entities) {
            // An entity destroyed in this round stays in the list until the next round begins, so
            // it has to be left out here.
            if (world.IsAlive(e) && member(e)) {
                expected.insert(e.index);
            }
        }
        ASSERT_EQ(Indexes(filter), expected) << "round " << round;
        ASSERT_EQ(filter.Count(), expected.size()) << "round " << round;
    }
}

TEST(Filter, EachHandsOutTheComponentsOfEveryMember) {
    Crowd crowd(6);
    World& world = crowd.world;
    Ecs::Filter& filter = world.Filter<Inc<Position, Health>>();
    std::vector<Entity> visited;
    // The callback's components follow the order of Each's type arguments, not that of the
    // filter's signature.
    filter.Each<Health, Position>([&](Entity e, Health& health, Position& position) {
        EXPECT_EQ(&health, &world.Get<Health>(e));
        EXPECT_EQ(&position, &world.Get<Position>(e));
        visited.push_back(e);
        if (e == crowd.entities[0]) {
            world.DelEntity(crowd.entities[2]);
            world.Get<Health>(crowd.entities[1]);
        }
    });
    // The members at the start are 0, 2 and 4. The first call destroys 2 and makes 1 a joiner, so
    // only 4 is still to come, and the count is 3: entities 0, 1 and 4.
    EXPECT_EQ(visited, (std::vector<Entity>{crowd.entities[0], crowd.entities[4]}));
    EXPECT_EQ(filter.Count(), 3u);
    EXPECT_DEBUG_DEATH(filter.Each<Velocity>([](Entity, Velocity&) {}),
                       "Broken invariant.*Each: not included in the filter: EcsTests::Velocity");
}

TEST(Filter, EveryMemberLeavingDuringALoopEndsItAfterTheLeaver) {
    Crowd crowd(5);
    World& world = crowd.world;
    Ecs::Filter& filter = world.Filter<Inc<Position>>();
    std::vector<Entity> visited;
    for (const Entity e : filter) {
        visited.push_back(e);
        // Members finishes its own nested walk before the first deletion, so this loop goes over a
        // copy. It destroys the visited entity as well, leaving the outer loop nothing to move on
        // to.
        for (const Entity other : Members(filter)) {
            world.DelEntity(other);
        }
    }
    EXPECT_EQ(visited.size(), 1u);
    EXPECT_TRUE(filter.Empty());
    EXPECT_TRUE(Members(filter).empty());
}

TEST(Filter, GetInALoopFindsTheVisitedEntitysComponentThroughChanges) {
    // The loop is written as every system writes it; each case changes the visited entity first.
    struct Case {
        const char* name;
        void (*change)(World&, Entity);
        std::optional<float> x; ///< The Position's x then; none: the one it had before the loop.
    };
    const std::vector<Case> cases = {
        {"nothing", [](World&, Entity) {}, {}},
        {"another included type removed", [](World& w, Entity e) { w.Del<Health>(e); }, {}},
        {"an excluded type attached", [](World& w, Entity e) { w.Get<Tag>(e); }, {}},
        {"the type removed", [](World& w, Entity e) { w.Del<Position>(e); }, 0.0f},
        {"the type removed and attached again",
         [](World& w, Entity e) {
             w.Del<Position>(e);
             w.Get<Position>(e).x = -5;
         },
         -5.0f},
    };
    for (const Case& c : cases) {
        // A new crowd for each case, since the changes would otherwise carry over into the next
        // one.
        Crowd crowd(6);
        World& world = crowd.world;
        int visited = 0;
        for (const Entity e : world.Filter<Inc<Position, Health>, Exc<Tag>>()) {
            const float before = world.Get<Position>(e).x;
            c.change(world, e);
            // Leaving the filter does not disturb a Position the entity still has. Where the type
            // itself was removed, Get attaches a fresh one with x 0 instead of returning the old
            // value.
            EXPECT_EQ(world.Get<Position>(e).x, c.x.value_or(before)) << c.name;
            EXPECT_TRUE(world.Has<Position>(e)) << c.name;
            ++visited;
        }
        // Entities 0, 2 and 4 are each visited once, even when the change made them leave, or
        // leave and rejoin, during their own visit.
        EXPECT_EQ(visited, 3) << c.name;
    }
}

TEST(Filter, GetInNestedLoopsAndOfOtherEntitiesFindsEachEntitysOwn) {
    // Loops over filters of the same type nest, in this world and in another one whose entities have the
    // same indexes.
    Crowd crowd(6);
    World& world = crowd.world;
    Crowd elsewhere(6);
    for (Entity e : elsewhere.entities) {
        // Moves the other world's values by 100, so that a component fetched from the wrong world
        // shows although the entity indexes agree.
        elsewhere.world.Get<Position>(e).x += 100;
    }
    // The expected x comes from the entity's place in the crowd rather than from its component, so
    // a wrong lookup cannot confirm itself.
    const auto x = [&](Entity e) {
        return float(std::ranges::find(crowd.entities, e) - crowd.entities.begin());
    };
    int pairs = 0;
    int pairsElsewhere = 0;
    for (const Entity outer : world.Filter<Inc<Position>>()) {
        EXPECT_EQ(world.Get<Position>(outer).x, x(outer)) << "first in the outer loop";
        for (const Entity inner : world.Filter<Inc<Position, Health>>()) {
            EXPECT_EQ(world.Get<Position>(inner).x, x(inner));
            // Asks for the outer entity while the inner loop stands on another one: the answer
            // must depend on the entity given, not on the innermost loop's position.
            EXPECT_EQ(world.Get<Position>(outer).x, x(outer)) << "inside the inner loop";
            ++pairs;
        }
        EXPECT_EQ(world.Get<Position>(outer).x, x(outer)) << "after the inner loop";
        // Entity 5 has no Health, so the inner loop never visits it, and for most outer passes it
        // is not the current entity either.
        EXPECT_EQ(world.Get<Position>(crowd.entities[5]).x, 5);
        for (const Entity twin : elsewhere.world.Filter<Inc<Position>>()) {
            EXPECT_EQ(elsewhere.world.Get<Position>(twin).x, float(twin.index) + 100);
            ++pairsElsewhere;
        }
    }
    // Six outer passes, each over the three entities with Health here and over all six entities of
    // the other world.
    EXPECT_EQ(pairs, 6 * 3);
    EXPECT_EQ(pairsElsewhere, 6 * 6);
}

TEST(Filter, GetAfterALoopEndsDoesNotLookAtTheMembersItWalked) {
    // The loop ends (normally or by an exception) on an entity; the members then move as many join,
    // and that entity loses its Position: getting it attaches a fresh one.
    for (const bool thrown : {false, true}) {
        Crowd crowd(4);
        World& world = crowd.world;
        Entity last;
        try {
            for (const Entity e : world.Filter<Inc<Position>>()) {
                last = e;
                if (thrown) {
                    throw std::runtime_error("stop");
                }
            }
        } catch (const std::runtime_error&) {
        }
        // Enough joiners to make the member storage grow, so that a position remembered from the
        // finished loop would no longer be valid.
        for (int i = 0; i < 1000; ++i) {
            world.Get<Position>(world.NewEntity());
        }
        // Makes sure the entity still carries a component once its Position is removed.
        world.Get<Health>(last);
        world.Del<Position>(last);
        // When the loop ran to its end, the last entity was number 3 with x 3, so 0 shows that Get
        // attached a new Position and did not return the old one.
        EXPECT_EQ(world.Get<Position>(last).x, 0) << (thrown ? "thrown" : "ended");
    }
}
