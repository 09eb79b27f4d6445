/*
 * Exercises the entity world through its public handles: creating and deleting entities, attaching
 * components through `Get`, and asking what is left afterwards. The tests build their own worlds,
 * and some depend on the exact index and generation a new world hands out. A handle carries an
 * index, a generation and a world id, and much of the checking is that a handle with one of them
 * wrong is turned away. One number is computed by a static initialiser before the tests run and is
 * checked by a later test.
 */
#include "ecs/World.h"

#include "ecs/TestComponents.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace EcsTests;
using Ecs::Entity;
using Ecs::World;

namespace {

/// Types that a static initialiser uses before their numbers are handed out at start-up.
struct FirstUsedBeforeMain {
    // The defaults 7 and 8 differ from each other and from the 10 and 20 written below, so a
    // component that was reset or mixed up with the other type changes the combined number.
    int value = 7;
};
struct AlsoUsedBeforeMain {
    int value = 8;
};

/// The two values read back from one entity, as 100 * first + second.
const int valuesReadBeforeMain = [] {
    // This world dies with the lambda, so only the combined number outlives the static
    // initialiser.
    World world;
    const Entity e = world.NewEntity();
    world.Get<FirstUsedBeforeMain>(e).value = 10;
    world.Get<AlsoUsedBeforeMain>(e).value = 20;
    // With separate components this is 10 * 100 + 20 = 1020. If both types landed on one
    // component, the later write would win and give 20 * 100 + 20 = 2020.
    return world.Get<FirstUsedBeforeMain>(e).value * 100 + world.Get<AlsoUsedBeforeMain>(e).value;
}();

} // namespace

TEST(World, LifeTestOfHandles) {
    // Held by pointer so that the test can destroy it halfway through and go on using its handles.
    auto world = std::make_unique<World>();
    World other;
    const Entity first = world->NewEntity();
    const Entity kept = world->NewEntity();
    world->DelEntity(first);
    // Takes over the slot that `first` gave back. The index is the same, so the generation is all
    // that tells the stale handle from the new one.
    const Entity reused = world->NewEntity();
    const Entity foreign = other.NewEntity();

    EXPECT_EQ(reused.index, first.index);
    EXPECT_NE(reused.generation, first.generation);
    // Besides the null, stale and live handles, the last two are built by hand: a live index with
    // generation 0, and an index far beyond the slots in use. Both must be answered with false
    // rather than read out of range.
    const std::vector<std::pair<Entity, bool>> cases = {
        {Ecs::NullEntity, false},
        {first, false},
        {reused, true},
        {kept, true},
        {Entity{kept.index, 0, world->Id()}, false},
        {Entity{kept.index + 100, 1, world->Id()}, false},
    };
    for (const auto& [entity, alive] : cases) {
        EXPECT_EQ(world->IsAlive(entity), alive) << entity.index << "/" << entity.generation;
        EXPECT_EQ(Ecs::IsAlive(entity), alive) << entity.index << "/" << entity.generation;
    }
    // A world vouches only for its own entities, while the free function goes by the world id
    // inside the handle and so finds `foreign` alive.
    EXPECT_FALSE(world->IsAlive(foreign));
    EXPECT_TRUE(Ecs::IsAlive(foreign));
    EXPECT_TRUE(Ecs::NullEntity.IsNull());

    // Copied out first, because the world cannot be asked for its id once it is gone.
    const std::uint32_t id = world->Id();
    EXPECT_EQ(Ecs::FindWorld(id), world.get());
    world.reset();
    EXPECT_EQ(Ecs::FindWorld(id), nullptr);
    // Handles may outlive their world, so the lookup has to answer false instead of reaching into
    // freed memory.
    EXPECT_FALSE(Ecs::IsAlive(kept));
    EXPECT_FALSE(Ecs::IsAlive(reused));

    // Created after the old id became free, which is the moment a recycled id would show.
    World next;
    EXPECT_NE(next.Id(), id) << "a destroyed world's identifier is never reused";
}

TEST(World, AttachStartsWithResetValuesAgainAfterRemoval) {
    World world;
    const Entity e = world.NewEntity();
    // Keeps the entity alive: an entity dies with its last component, and the other two are
    // removed below.
    world.Get<Position>(e);

    Inventory& inventory = world.Get<Inventory>(e);
    EXPECT_TRUE(inventory.items.empty());
    EXPECT_EQ(inventory.owner, "nobody");
    EXPECT_EQ(inventory.selected, -1);
    // A vector, a string and a number are all changed, so a leftover of any kind would be seen
    // after the component is attached again.
    inventory.items = {1, 2, 3};
    inventory.owner = "player";
    inventory.selected = 2;
    world.Get<Velocity>(e).x = 9;

    world.Del<Inventory>(e);
    world.Del<Velocity>(e);
    EXPECT_FALSE(world.Has<Inventory>(e));
    // The component is absent here, so this `Get` attaches it anew and must not bring back the
    // player's items.
    const Inventory& again = world.Get<Inventory>(e);
    EXPECT_TRUE(again.items.empty());
    EXPECT_EQ(again.owner, "nobody");
    EXPECT_EQ(again.selected, -1);
    // 1.5 and -2 are the reset values of Velocity; the 9 written before the removal must be gone.
    EXPECT_EQ(world.Get<Velocity>(e).x, 1.5f);
    EXPECT_EQ(world.Get<Velocity>(e).y, -2);
}

TEST(World, GetReturnsTheStoredComponent) {
    World world;
    const Entity e = world.NewEntity();
    // The first `Get` attaches the component and the later ones must find that same object. A
    // second attachment would lose the 7, change the address or raise the count above 1.
    world.Get<Health>(e).cur = 7;
    EXPECT_EQ(world.Get<Health>(e).cur, 7);
    EXPECT_EQ(&world.Get<Health>(e), &world.Get<Health>(e));
    EXPECT_TRUE(world.Has<Health>(e));
    EXPECT_FALSE(world.Has<Position>(e));
    EXPECT_EQ(world.ComponentCount(e), 1);
}

TEST(World, RemovingTheLastComponentDestroysTheEntity) {
    World world;
    const Entity e = world.NewEntity();
    world.Get<Position>(e);
    world.Get<Tag>(e);
    EXPECT_EQ(world.ComponentCount(e), 2);

    world.Del<Position>(e);
    EXPECT_TRUE(world.IsAlive(e));
    // Position is already gone, so this must not count as another removal. Tag still holds the
    // entity up.
    world.Del<Position>(e);
    EXPECT_TRUE(world.IsAlive(e)) << "removing an absent component changes nothing";
    // Nothing is left after this, so the entity goes too, without a call to `DelEntity`.
    world.Del<Tag>(e);
    EXPECT_FALSE(world.IsAlive(e));
    EXPECT_EQ(world.EntityCount(), 0u);
    // Asking a dead handle for its count is allowed and gives 0.
    EXPECT_EQ(world.ComponentCount(e), 0);
}

TEST(World, DelAllRemovesFromEveryHolder) {
    World world;
    std::vector<Entity> onlyTag;
    std::vector<Entity> tagAndHealth;
    // The two kinds are created in turn, so holders that die and holders that survive lie mixed
    // when all ten tags are removed.
    for (int i = 0; i < 5; ++i) {
        onlyTag.push_back(world.NewEntity());
        world.Get<Tag>(onlyTag.back());
        tagAndHealth.push_back(world.NewEntity());
        world.Get<Tag>(tagAndHealth.back());
        world.Get<Health>(tagAndHealth.back());
    }
    world.DelAll<Tag>();
    // No entity here ever had a Velocity, so this must change nothing.
    world.DelAll<Velocity>();

    EXPECT_EQ(world.Count<Tag>(), 0u);
    EXPECT_EQ(world.Count<Health>(), 5u);
    // The five entities with only a Tag lost their last component and died; the other five live on
    // through Health.
    EXPECT_EQ(world.EntityCount(), 5u);
    for (std::size_t i = 0; i < onlyTag.size(); ++i) {
        EXPECT_FALSE(world.IsAlive(onlyTag[i]));
        EXPECT_TRUE(world.IsAlive(tagAndHealth[i]));
        EXPECT_FALSE(world.Has<Tag>(tagAndHealth[i]));
    }
}

TEST(World, DelEntityRemovesAllItsComponents) {
    World world;
    const Entity e = world.NewEntity();
    const Entity other = world.NewEntity();
    world.Get<Position>(e);
    world.Get<Health>(e);
    world.Get<Health>(other);
    world.DelEntity(e);
    // The second call gets a handle that is already dead and must do nothing, in particular not
    // touch the Health of `other`.
    world.DelEntity(e);

    EXPECT_FALSE(world.IsAlive(e));
    EXPECT_EQ(world.Count<Position>(), 0u);
    EXPECT_EQ(world.Count<Health>(), 1u);
    // The slot is reused at once, so a component left behind under the old index would turn up on
    // the new entity.
    const Entity reused = world.NewEntity();
    EXPECT_EQ(reused.index, e.index);
    EXPECT_EQ(world.ComponentCount(reused), 0);
    EXPECT_FALSE(world.Has<Health>(reused));
}

TEST(World, ReferencesSurviveOtherEntitiesAttachingAndRemoving) {
    World world;
    const Entity e = world.NewEntity();
    // This reference is held through everything below, so stored components must not move when the
    // storage grows or shrinks.
    Position& position = world.Get<Position>(e);
    position.x = 42;
    std::vector<Entity> others;
    for (int i = 0; i < 10000; ++i) {
        others.push_back(world.NewEntity());
        world.Get<Position>(others.back()).x = float(i);
    }
    // Deletes the even-numbered half. Closing the gaps by moving other components would break the
    // held address or the values of the survivors.
    for (std::size_t i = 0; i < others.size(); i += 2) {
        world.DelEntity(others[i]);
    }
    EXPECT_EQ(&world.Get<Position>(e), &position);
    EXPECT_EQ(position.x, 42);
    // The survivors are the odd ones, each still holding its own number: others[3] reads 3.
    for (std::size_t i = 1; i < others.size(); i += 2) {
        ASSERT_EQ(world.Get<Position>(others[i]).x, float(i));
    }
}

TEST(World, OperationsOnDeadEntities) {
    World world;
    const Entity dead = world.NewEntity();
    world.Get<Health>(dead);
    world.DelEntity(dead);
    // Sits in the slot of `dead` with a different generation, so any call that looked at the index
    // alone would hit this entity.
    const Entity reused = world.NewEntity();
    world.Get<Health>(reused).cur = 5;

    // `Has`, `Del` and `DelEntity` accept a dead handle and do nothing with it; `Get` does not,
    // because it has to return a component.
    EXPECT_FALSE(world.Has<Health>(dead));
    world.Del<Health>(dead);
    world.DelEntity(dead);
    EXPECT_EQ(world.Get<Health>(reused).cur, 5) << "a stale handle must not touch the slot's new entity";
    // In a debug build the call runs in a child process that must die with this message, so the
    // world here stays as it was. With NDEBUG the statement simply runs in this process and no
    // death is expected.
    EXPECT_DEBUG_DEATH(
        world.Get<Health>(dead),
        "Broken invariant.*Get<EcsTests::Health>: entity \\{index 0, generation 1, world [0-9]+\\} "
        "is not alive");
    EXPECT_DEBUG_DEATH(world.Get<Health>(Ecs::NullEntity), "Broken invariant.*is not alive");

    World other;
    // Uses up one generation of the slot, so that the next entity of `other` matches `reused` in
    // both index and generation. Only the world id then tells them apart.
    other.DelEntity(other.NewEntity());
    const Entity foreign = other.NewEntity();
    other.Get<Health>(foreign);
    // Without this match the checks below could pass on a differing index or generation and prove
    // nothing about the world id.
    ASSERT_EQ(foreign.index, reused.index);
    ASSERT_EQ(foreign.generation, reused.generation);
    EXPECT_DEBUG_DEATH(world.Get<Health>(foreign), "the entity belongs to another world")
        << "a handle of another world";
    EXPECT_FALSE(world.Has<Health>(foreign));
    // Must remove neither the component in the handle's own world nor the one in the same slot
    // here.
    world.Del<Health>(foreign);
    EXPECT_TRUE(other.Has<Health>(foreign));
    EXPECT_TRUE(world.Has<Health>(reused));
}

TEST(World, GetFollowsEachWorldWhenWorldsTakeTurns) {
    // `Get` reads first the table of the world that reached a type last: worlds taking turns, one
    // growing its table meanwhile, and one destroyed while its table was the last reached, must each
    // still read their own components.
    auto first = std::make_unique<World>();
    World second;
    std::vector<Entity> ofFirst;
    std::vector<Entity> ofSecond;
    // The first world grows four times as fast: the second gets an entity at i = 0, 4, up to 36,
    // ten in all, holding 1000, 1004, up to 1036.
    for (int i = 0; i < 40; ++i) {
        ofFirst.push_back(first->NewEntity());
        first->Get<Health>(ofFirst.back()).cur = i;
        if (i % 4 == 0) {
            ofSecond.push_back(second.NewEntity());
            second.Get<Health>(ofSecond.back()).cur = 1000 + i;
        }
    }
    for (std::size_t i = 0; i < ofFirst.size(); ++i) {
        ASSERT_EQ(first->Get<Health>(ofFirst[i]).cur, int(i));
        // For i = 7 this reads ofSecond[1], which was made at i = 4 and holds 1004. Each pass asks
        // both worlds, so they keep taking turns.
        ASSERT_EQ(second.Get<Health>(ofSecond[i / 4]).cur, 1000 + int(i / 4) * 4);
    }
    first.reset();
    World third;
    const Entity e = third.NewEntity();
    // 100 is the reset value of Health. The destroyed world held 0 to 39, so anything in that
    // range would have come from its table.
    EXPECT_EQ(third.Get<Health>(e).cur, 100);
    // The fourth entity of the second world was made at i = 12.
    EXPECT_EQ(second.Get<Health>(ofSecond[3]).cur, 1012);
    EXPECT_EQ(second.Count<Health>(), 10u);
    EXPECT_EQ(third.Count<Health>(), 1u);
}

TEST(World, TypesFirstUsedBeforeMainHaveTheirOwnNumbers) {
    EXPECT_EQ(valuesReadBeforeMain, 1020) << "each type kept its own component";
    // Asked for again after start-up: the type must have a real number by now, shared neither with
    // its neighbour nor with a type that was not used early.
    const std::uint32_t number = Ecs::ComponentTypeId<FirstUsedBeforeMain>();
    EXPECT_NE(number, Ecs::UnnumberedType);
    EXPECT_NE(number, Ecs::ComponentTypeId<AlsoUsedBeforeMain>());
    EXPECT_NE(number, Ecs::ComponentTypeId<Position>());
    World world;
    const Entity e = world.NewEntity();
    world.Get<Position>(e).x = 2;
    // A new entity in a new world starts from the default 7, not from the 10 written before the
    // tests ran.
    EXPECT_EQ(world.Get<FirstUsedBeforeMain>(e).value, 7);
    EXPECT_EQ(world.Get<Position>(e).x, 2);
}

TEST(World, ComponentsAreDestroyedOnRemovalAndWithTheWorld) {
    // Serves as a probe: each living component that holds a copy adds one to its use count. This
    // copy and the two components make 3.
    const auto counter = std::make_shared<int>(0);
    {
        World world;
        const Entity a = world.NewEntity();
        const Entity b = world.NewEntity();
        world.Get<Tracked>(a).alive = counter;
        world.Get<Tracked>(b).alive = counter;
        EXPECT_EQ(counter.use_count(), 3);
        // Removal has to destroy the component at once, not leave it in a vacated slot still
        // holding its copy.
        world.Del<Tracked>(a);
        EXPECT_EQ(counter.use_count(), 2);
    }
    // The component of `b` was never removed, so it was the end of the world that released it.
    EXPECT_EQ(counter.use_count(), 1);
}

TEST(World, ListsComponentTypesByNameWithCounts) {
    World world;
    for (int i = 0; i < 3; ++i) {
        const Entity e = world.NewEntity();
        world.Get<Position>(e);
        if (i == 0) {
            world.Get<Health>(e);
        }
    }
    // The first entity of a new world has index 0 and generation 1, so its handle can be spelled
    // out by hand.
    world.Del<Health>(Entity{0, 1, world.Id()});

    std::vector<std::pair<std::string, std::size_t>> listed;
    world.ForEachComponentType(
        [&](std::string_view name, std::size_t count) { listed.emplace_back(std::string(name), count); });
    // Health comes first by name although Position was attached first, and it stays listed with a
    // count of 0 once its last holder is gone. Types this world never attached do not appear.
    const std::vector<std::pair<std::string, std::size_t>> expected = {{"EcsTests::Health", 0},
                                                                       {"EcsTests::Position", 3}};
    EXPECT_EQ(listed, expected);
}

TEST(World, EntitiesCarryMoreComponentsThanReserved) {
    // Room is reserved for one component per entity, while each entity below gets five, so the
    // record of what an entity holds has to grow past its reservation.
    World world({.componentsPerEntity = 1});
    std::vector<Entity> entities;
    for (int i = 0; i < 3; ++i) {
        entities.push_back(world.NewEntity());
        world.Get<Position>(entities.back()).x = float(i);
        world.Get<Velocity>(entities.back());
        world.Get<Health>(entities.back()).cur = i;
        world.Get<Tag>(entities.back());
        world.Get<Inventory>(entities.back());
    }
    // Taken from the middle entity, and not in the order of attaching, to show that the neighbours
    // and the remaining three components are untouched.
    world.Del<Velocity>(entities[1]);
    world.Del<Position>(entities[1]);
    world.DelEntity(entities[2]);

    EXPECT_EQ(world.ComponentCount(entities[0]), 5);
    EXPECT_EQ(world.ComponentCount(entities[1]), 3);
    EXPECT_EQ(world.Get<Position>(entities[0]).x, 0);
    EXPECT_EQ(world.Get<Health>(entities[1]).cur, 1);
    EXPECT_TRUE(world.Has<Inventory>(entities[1]));
    EXPECT_FALSE(world.Has<Position>(entities[1]));
    EXPECT_EQ(world.Count<Tag>(), 2u);
    // The last three go one at a time; the final removal must still be recognised as the last one
    // and end the entity.
    world.Del<Health>(entities[1]);
    world.Del<Tag>(entities[1]);
    world.Del<Inventory>(entities[1]);
    EXPECT_FALSE(world.IsAlive(entities[1]));
}
