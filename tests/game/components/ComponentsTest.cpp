/*
 * Checks the starting values of the game's ECS records and the small operations they carry: state
 * changes, the slingshot queue and the animator ids. Records are reached through `World::Get`,
 * which attaches one when the entity has none, so a first `Get` shows the reset values and a `Get`
 * after `Del` shows them again. Tests of state changes first set fields away from those values, or
 * a missing reset could pass unnoticed.
 */
#include "ecs/World.h"
#include "game/components/Character.h"
#include "game/components/Coins.h"
#include "game/components/Combat.h"
#include "game/components/EcsExtension.h"
#include "game/components/Game.h"
#include "game/components/Idents.h"
#include "game/components/Projectiles.h"
#include "game/components/Slingshot.h"
#include "game/components/Ui.h"
#include "game/components/WavePoint.h"

#include <gtest/gtest.h>

namespace Client::Components {
namespace {

class ComponentsTest : public ::testing::Test {
protected:
    Ecs::World world;
    // Declared after `world`, because members are initialised in this order and the entity comes
    // from it.
    Ecs::Entity entity = world.NewEntity();
};

TEST_F(ComponentsTest, AttachedRecordsStartWithTheirResetValues) {
    const Game& game = world.Get<Game>(entity);
    EXPECT_EQ(game.state, Game::State::Lobby);
    EXPECT_EQ(game.subState, 0);
    EXPECT_TRUE(game.slingshotEntity.IsNull());

    const Arrow& arrow = world.Get<Arrow>(entity);
    EXPECT_EQ(arrow.damage, -1);
    EXPECT_TRUE(arrow.useGravity);
    EXPECT_FALSE(arrow.transform.Alive());

    EXPECT_FLOAT_EQ(world.Get<EyeArea2>(entity).radius, 1.0f);
    EXPECT_TRUE(world.Get<EyeArea2>(entity).targetEntity.IsNull());
    EXPECT_EQ(world.Get<SpecialUnitButtonTutorial>(entity).state, 11);
    EXPECT_TRUE(world.Get<Slingshot>(entity).needInit);
    EXPECT_TRUE(world.Get<CameraControll>(entity).isLock);
    EXPECT_EQ(world.Get<UiProgressBar>(entity).cachedValue, -1);
    EXPECT_EQ(world.Get<UiSlingshotQueuePopup>(entity).cachedQueueId, -1);
    EXPECT_TRUE(world.Get<UiSlingshotQueuePopup>(entity).cachedIsCharged);
    EXPECT_EQ(world.Get<UpgradePopup::UiUpgradePopup>(entity).rvButtonId, -1);
    EXPECT_EQ(world.Get<CoinsAddOfWorldCmd>(entity).space, CoinsAddOfWorldCmd::Space::World);
    EXPECT_TRUE(world.Get<AiAttack>(entity).needResetCharacter);
    EXPECT_EQ(world.Get<AiBard>(entity).thinkState, AiBard::State::Idle);
    EXPECT_TRUE(world.Get<WavePoint>(entity).needInit);
    EXPECT_TRUE(world.Get<UiButton>(entity).needInit);
}

TEST_F(ComponentsTest, GameSetStateMarksThePhaseAsEnteredThisFrame) {
    Game& game = world.Get<Game>(entity);
    game.stateTime = 3;
    game.subState = 2;
    game.SetState(Game::State::Fail);
    EXPECT_EQ(game.state, Game::State::Fail);
    // A changed phase has sub-state -1, while a freshly attached record has 0, so the two can be
    // told apart.
    EXPECT_EQ(game.subState, -1);
    EXPECT_EQ(game.stateTime, 0);
}

TEST_F(ComponentsTest, ControlSchemesDifferInWhetherSetStateKeepsTheStateTime) {
    SlingshotControllA a;
    SlingshotControllB b;
    a.stateTime = b.stateTime = 1.5f;
    a.needStateInit = b.needStateInit = false;
    a.SetState(SlingshotControllA::State::Stretched);
    b.SetState(SlingshotControllB::State::Stretched);
    // The same call restarts the time in `SlingshotControllA` and carries it over in
    // `SlingshotControllB`, so code that reads `stateTime` after a change must know which scheme
    // it has.
    EXPECT_EQ(a.stateTime, 0);
    EXPECT_EQ(b.stateTime, 1.5f);
    EXPECT_TRUE(a.needStateInit);
    EXPECT_TRUE(b.needStateInit);
}

TEST_F(ComponentsTest, StateMachineOperations) {
    Ai ai;
    ai.subState = 4;
    ai.SetState(Ai::State::MoveToDoor);
    // The think state is separate: setting it must leave the state chosen above alone.
    ai.SetThinkState(Ai::State::Attack);
    EXPECT_EQ(ai.state, Ai::State::MoveToDoor);
    // Here the sub-state goes back to 0, not to -1 as in `Game::SetState`.
    EXPECT_EQ(ai.subState, 0);
    EXPECT_EQ(ai.thinkState, Ai::State::Attack);

    AiAttack attack;
    attack.isStateInit = true;
    attack.needResetCharacter = false;
    // This record is changed through a separate function, and its flag runs the opposite way to
    // `needStateInit` above: a change sets it to false.
    EcsExtension::SetState(attack, AiAttack::State::Pursuit);
    EXPECT_EQ(attack.state, AiAttack::State::Pursuit);
    EXPECT_FALSE(attack.isStateInit);
    EXPECT_TRUE(attack.needResetCharacter);
}

TEST_F(ComponentsTest, ReattachedRecordsWithListsStartEmpty) {
    Ecs::Entity keeper = world.NewEntity();
    world.Get<Door>(keeper); // keeps the entity alive while its other records come and go
    // The lists are filled before their records are deleted, so that anything a reused record kept
    // would show below.
    world.Get<Slingshot>(keeper).projectlineTransforms.resize(3);
    world.Get<SlingshotQueue>(keeper).Add({});
    world.Get<EyeAreaCollision>(keeper).reports.resize(2);
    world.Get<UpgradePopup::UiUpgradePopup>(keeper).buttons.resize(3);
    world.Del<Slingshot>(keeper);
    world.Del<SlingshotQueue>(keeper);
    world.Del<EyeAreaCollision>(keeper);
    world.Del<UpgradePopup::UiUpgradePopup>(keeper);
    EXPECT_TRUE(world.Get<Slingshot>(keeper).projectlineTransforms.empty());
    EXPECT_EQ(world.Get<SlingshotQueue>(keeper).Count(), 0);
    EXPECT_TRUE(world.Get<EyeAreaCollision>(keeper).reports.empty());
    EXPECT_TRUE(world.Get<UpgradePopup::UiUpgradePopup>(keeper).buttons.empty());
}

TEST_F(ComponentsTest, QueueOperationsAndTheirRangeErrors) {
    PlayerLockItemConfig stone, arrow;
    stone.type = PlayerLockItemConfig::Type::Stone;
    arrow.type = PlayerLockItemConfig::Type::Arrow;
    SlingshotQueue::Item first, second;
    // Items point at the configurations, so both must outlive the queue's use of them.
    first.lockItem = &stone;
    second.lockItem = &arrow;
    second.useOnce = true;
    SlingshotQueue queue;
    queue.Add(first);
    queue.Add(second);
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.GetLockItem(1), &arrow);
    EXPECT_EQ(queue.Get(1).ToString(), "useOnce=True, lockItemArrow");
    second.useOnce = false;
    // The queue goes from stone, arrow (once) to arrow, arrow (once), and then to the one arrow
    // that is not used once.
    queue.Set(0, second);
    queue.Remove(1);
    EXPECT_EQ(queue.Count(), 1);
    EXPECT_EQ(queue.Get(0).ToString(), "useOnce=False, lockItemArrow");
    // One item is left, so 0 is the one valid index: 1 is just past the end, -1 is below the range
    // and 5 is far past it.
    EXPECT_THROW(queue.Get(1), std::out_of_range);
    EXPECT_THROW(queue.Remove(-1), std::out_of_range);
    EXPECT_THROW(queue.Set(5, {}), std::out_of_range);
}

TEST(IdentsTest, AnimatorParametersComeFromTheirNames) {
    EXPECT_EQ(Idents::Anim::die, Engine::ParameterId("die"));
    const std::int32_t ids[] = {Idents::Anim::arrowHit, Idents::Anim::fall,   Idents::Anim::reset,
                                Idents::Anim::isAttack, Idents::Anim::isWalk, Idents::Anim::playMusic,
                                Idents::Anim::die};
    // Compares each pair once, 21 for the seven ids, as two equal ids would make two parameters
    // one.
    for (std::size_t i = 0; i < std::size(ids); ++i)
        for (std::size_t j = i + 1; j < std::size(ids); ++j)
            EXPECT_NE(ids[i], ids[j]);
}

} // namespace
} // namespace Client::Components
