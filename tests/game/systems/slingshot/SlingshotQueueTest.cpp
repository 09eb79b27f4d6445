/*
 * Checks how the slingshot's queue is built from the unlocked items, trimmed after a shot and
 * walked by a cursor, and how the reload timer ends. The queue and reload systems run alone, on a
 * bare world with hand-set saves, configuration and time. The constructor leaves a queue request
 * on the slingshot entity, so the first run builds the queue; Shoot then plays the part of the
 * control schemes. Items are compared by address, which tells apart two items of the same type.
 */
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/Runtime.h"
#include "game/components/EcsExtension.h"
#include "game/components/Slingshot.h"
#include "game/core/GameService.h"
#include "game/core/config/PlayerExperienceConfig.h"
#include "game/core/config/SpecialUnitButtonConfig.h"
#include "game/core/save/PlayerSaves.h"
#include "game/systems/slingshot/SlingshotQueueSystem.h"
#include "game/systems/slingshot/SlingshotReloadSystem.h"
#include "game/views/SceneData.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;
using QueueAdded = SpecialUnitButtonConfig::QueueAddedType;

class SlingshotQueueTest : public ::testing::Test {
protected:
    SlingshotQueueTest() {
        // The order fixes the indices that Lock takes: 0 is the stone, 1 the arrow, 2 the unit.
        for (auto type : {PlayerLockItemConfig::Type::Stone, PlayerLockItemConfig::Type::Arrow,
                          PlayerLockItemConfig::Type::Unit}) {
            auto item = std::make_shared<PlayerLockItemConfig>();
            item->type = type;
            experience.lockItems.push_back(item);
        }
        // Same type as the third lock item but a separate object that is not in lockItems, so a
        // comparison of pointers shows which one was queued.
        special.type = PlayerLockItemConfig::Type::Unit;
        systems.Add<SlingshotQueueSystem>(SlingshotQueueSystem::Method::Create)
            .Add<SlingshotQueueSystem>(SlingshotQueueSystem::Method::UpdateQueueAfterShot)
            .Add<SlingshotReloadSystem>();
        systems.Inject(saves)
            .Inject(experience)
            .Inject(gameService)
            .Inject(specialConfig)
            .Inject(sceneData)
            .Inject(time);
        // A constructor cannot use gtest's ASSERT macros, because they return from the function,
        // hence EXPECT.
        EXPECT_TRUE(systems.Init().empty());
        slingshot = world.NewEntity();
        world.Get<Slingshot>(slingshot);
        world.Get<SlingshotQueueCreate>(slingshot);
    }
    std::vector<const PlayerLockItemConfig*> Items() {
        std::vector<const PlayerLockItemConfig*> items;
        const SlingshotQueue& queue = world.Get<SlingshotQueue>(slingshot);
        for (int i = 0; i < queue.Count(); ++i)
            items.push_back(queue.GetLockItem(i));
        return items;
    }
    const PlayerLockItemConfig* Lock(int i) { return experience.lockItems[std::size_t(i)].get(); }
    /// A shot as the aiming schemes make it, then the queue's trimming.
    void Shoot() {
        // The order matters: the projectiles record the cursor of the item being shot before
        // AddQueueId moves the cursor on. The command is deleted by hand after the run because
        // this pipeline has no DelHere, and a leftover one would count as another shot.
        Slingshot& c = world.Get<Slingshot>(slingshot);
        world.Get<SlingshotProjectiles>(slingshot).queueId = c.queueId;
        world.Get<SlingshotShotCmd>(slingshot);
        EcsExtension::AddQueueId(c, world.Get<SlingshotQueue>(slingshot), 1);
        systems.Run();
        world.Del<SlingshotShotCmd>(slingshot);
    }
    int Cursor() { return world.Get<Slingshot>(slingshot).queueId; }

    Engine::Runtime runtime;
    PlayerSaves saves;
    PlayerExperienceConfig experience;
    GameService gameService;
    SpecialUnitButtonConfig specialConfig;
    // Initialised from the runtime, so it must stay declared after it.
    SceneData& sceneData = runtime.Scenes().CreateObject("Game").AddBehaviour<SceneData>();
    // A separate clock, not the runtime's: a test sets deltaTime itself and calls Run without
    // running engine frames.
    Engine::Time time;
    PlayerLockItemConfig special;
    Ecs::World world;
    Ecs::Systems systems{world};
    Ecs::Entity slingshot;
};

TEST_F(SlingshotQueueTest, TheQueueHoldsTheUnlockedItemsInOrderAndAtLeastOne) {
    struct Case {
        int openUnits;
        std::size_t count;
    };
    // The count is held between one and the number of lock items: 9 gives 3, while 0 and -4 both
    // give 1.
    for (const Case& c : {Case{2, 2}, Case{9, 3}, Case{0, 1}, Case{-4, 1}}) {
        SCOPED_TRACE(c.openUnits);
        saves.openUnitsCount = c.openUnits;
        // Each case needs a fresh queue, so the old one is dropped and a new request made.
        world.Del<SlingshotQueue>(slingshot);
        world.Get<SlingshotQueueCreate>(slingshot);
        systems.Run();
        const auto items = Items();
        ASSERT_EQ(items.size(), c.count);
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i], Lock(int(i)));
        EXPECT_FALSE(world.Has<SlingshotQueueCreate>(slingshot));
    }
}

TEST_F(SlingshotQueueTest, ASingleUseSpecialUnitIsShotFirstThenLeavesAndTheCursorStaysInside) {
    struct Case {
        int openUnits;
        std::vector<int> nextLoads; ///< Lock item indices loaded after the special unit, -1 for it.
    };
    // [special, A, B]: after the special B, then A after the wrap. [special, A]: the cursor would
    // point past the end of [A]; it comes back to A.
    for (const Case& c : {Case{2, {1, 0, 1}}, Case{1, {0, 0}}}) {
        // With two unlocked items the cursor goes from 0 to 1, and once the special unit has left,
        // 1 is B in [A, B]; the next shots wrap it to 0 and move it to 1. With one unlocked item
        // it would be 1 in a queue of one, so it returns to 0.
        SCOPED_TRACE(c.openUnits);
        saves.openUnitsCount = c.openUnits;
        gameService.specialUnitButtonLockItem = &special;
        specialConfig.queueAddedType = QueueAdded::One;
        world.Del<SlingshotQueue>(slingshot);
        // The previous case leaves the cursor wherever its last shot put it.
        world.Get<Slingshot>(slingshot).queueId = 0;
        world.Get<SlingshotQueueCreate>(slingshot);
        systems.Run();
        ASSERT_EQ(Items().front(), &special);
        EXPECT_EQ(world.Get<SlingshotQueue>(slingshot).Get(0).popupColorState, 1);
        for (int next : c.nextLoads) {
            Shoot();
            ASSERT_LT(Cursor(), world.Get<SlingshotQueue>(slingshot).Count());
            EXPECT_EQ(world.Get<SlingshotQueue>(slingshot).GetLockItem(Cursor()), Lock(next));
        }
        // The special unit is gone for good, so only the unlocked items are left.
        EXPECT_EQ(Items().size(), std::size_t(c.openUnits));
    }
}

TEST_F(SlingshotQueueTest, ARoundSpecialUnitStaysAndComesBackAfterTheWrap) {
    saves.openUnitsCount = 2;
    gameService.specialUnitButtonLockItem = &special;
    specialConfig.queueAddedType = QueueAdded::Round;
    systems.Run();
    // Three entries and three shots take the cursor through 1 and 2 back to 0, where the special
    // unit still stands.
    for (int shot = 0; shot < 3; ++shot)
        Shoot();
    EXPECT_EQ(Items().size(), 3u);
    EXPECT_EQ(Cursor(), 0);
    EXPECT_EQ(Items()[std::size_t(Cursor())], &special);
}

TEST_F(SlingshotQueueTest, AReloadThatReachesExactlyZeroEndsOneFrameLater) {
    world.Get<SlingshotReload>(slingshot).Init(0.5f);
    // Both 0.5 and 0.25 are exact in binary, so two runs leave exactly 0 and not a small remainder
    // that would hide the edge case.
    time.deltaTime = 0.25f;
    systems.Run();
    systems.Run(); // exactly 0 left
    EXPECT_FALSE(world.Has<SlingshotReloadEvent>(slingshot));
    systems.Run();
    EXPECT_TRUE(world.Has<SlingshotReloadEvent>(slingshot));
    EXPECT_FALSE(world.Has<SlingshotReload>(slingshot));
}

} // namespace
} // namespace Client
