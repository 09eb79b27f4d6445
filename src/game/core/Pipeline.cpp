/*
 * Lists the level's systems as a table of 50 numbered steps and adds them to an Ecs::Systems in
 * that order, with the removals of one-frame components placed between them. A removal acts at its
 * own place in every run, so what a later step raises lives on into the next frame until that
 * place is reached. Moving a step or a removal therefore changes which systems see an event.
 * PipelineTable checks the numbering and filters the steps, while removals are registered whatever
 * the filter.
 */
#include "game/core/Pipeline.h"

#include "engine/core/Invariant.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"
#include "game/components/Game.h"
#include "game/components/Projectiles.h"
#include "game/components/Slingshot.h"
#include "game/components/Ui.h"
#include "game/components/WavePoint.h"
#include "game/systems/combat/AiAttackSystem.h"
#include "game/systems/combat/AiBardSystem.h"
#include "game/systems/combat/AiSystem.h"
#include "game/systems/combat/CharacterDamagePrepareSystem.h"
#include "game/systems/combat/CharacterDeadRemoveSystem.h"
#include "game/systems/combat/CharacterDestroySystem.h"
#include "game/systems/combat/CharacterIncreaseDamageAbilitySystem.h"
#include "game/systems/combat/CharacterIncreaseDamageBuffSystem.h"
#include "game/systems/combat/CharacterTopFxSystem.h"
#include "game/systems/combat/DamageSystem.h"
#include "game/systems/combat/DoorDestroySystem.h"
#include "game/systems/combat/EyeArea2System.h"
#include "game/systems/combat/HealthBarSystem.h"
#include "game/systems/game/BardTuneSystem.h"
#include "game/systems/game/CameraControllSystem.h"
#include "game/systems/game/GameSoundSystem.h"
#include "game/systems/game/GameSystem.h"
#include "game/systems/game/GameWinSystem.h"
#include "game/systems/game/LevelGroupLoadSystem.h"
#include "game/systems/game/WavePointDeleteAllSystem.h"
#include "game/systems/game/WavePointSystem.h"
#include "game/systems/slingshot/ArrowRemoveSystem.h"
#include "game/systems/slingshot/ArrowSystem.h"
#include "game/systems/slingshot/CharacterOfSlingshotSystem.h"
#include "game/systems/slingshot/ProjectileStoneSystem.h"
#include "game/systems/slingshot/SlingshotControllASystem.h"
#include "game/systems/slingshot/SlingshotControllBSystem.h"
#include "game/systems/slingshot/SlingshotCreateProjectineSystem.h"
#include "game/systems/slingshot/SlingshotProjectileUpdateSystem.h"
#include "game/systems/slingshot/SlingshotProjectilesSystem.h"
#include "game/systems/slingshot/SlingshotQueueSystem.h"
#include "game/systems/slingshot/SlingshotReloadSystem.h"
#include "game/systems/slingshot/SlingshotShotSystem.h"
#include "game/systems/ui/CoinCollectSystem.h"
#include "game/systems/ui/CoinParticlesSystem.h"
#include "game/systems/ui/GdrpSystem.h"
#include "game/systems/ui/SpecialUnitButtonTutorialSystem.h"
#include "game/systems/ui/TapToStartTutorialSystem.h"
#include "game/systems/ui/UI_LevelGroupPopupSystem.h"
#include "game/systems/ui/UiButtonSystem.h"
#include "game/systems/ui/UiClickRouterSystem.h"
#include "game/systems/ui/UiGameHelperSystem.h"
#include "game/systems/ui/UiProgressBarSystem.h"
#include "game/systems/ui/UiSlingshotCooldownSystem.h"
#include "game/systems/ui/UiSlingshotQueuePopupSystem.h"
#include "game/systems/ui/UiSoundSwitchSystem.h"
#include "game/systems/ui/UiSpecialUnitButtonSystem.h"
#include "game/systems/ui/UiUpgradePopupSystem.h"

#include <algorithm>
#include <fmt/format.h>

namespace Client {

using namespace Components;

// Returns the table on each path, so a chained Removes() is still carried out for a step that was
// filtered out.
PipelineTable& PipelineTable::Step(int number, std::string name, const Factory& make) {
    // _last starts at 0, so the first step must be 1. A step 9 right after step 7 breaks the rule
    // with "step 9 follows step 7".
    Engine::Invariant(number == _last + 1,
                      fmt::format("pipeline table: step {} follows step {}", number, _last));
    // Advanced before the filter, so skipped steps count too. Otherwise `only` = {14, 15} would
    // already break the check at step 2.
    _last = number;
    // An empty _only means no filter. The order of its numbers has no effect, since steps are
    // added as the table reaches them: {28, 14} still gives 14 before 28.
    if (!_only.empty() && std::ranges::find(_only, number) == _only.end())
        return *this;
    // The factory is called only for a step that is kept, so a skipped system is never
    // constructed. _waiting takes kept steps without a factory, not the filtered ones.
    if (make)
        _systems.Add(make());
    else
        _waiting.push_back(std::move(name));
    return *this;
}

// With kCombatSteps nine systems are added, yet the removal of HealthZeroEvent still stands
// between steps 21 and 28. `only` is a view that the table reads during this call, so the caller's
// array need not last longer.
void AddLevelPipeline(Ecs::Systems& systems, std::span<const int> only) {
    PipelineTable t(systems, only);
    t.Step(1, "SpecialUnitButtonTutorialSystem(ClickInterceptor)",
           Make<SpecialUnitButtonTutorialSystem>(SpecialUnitButtonTutorialSystem::Type::ClickInterceptor));
    t.Step(2, "GameSystem", Make<GameSystem>());
    t.Step(3, "GameWinSystem", Make<GameWinSystem>());
    // The same class as step 10 but a separate object, so what one keeps in its members is not
    // seen by the other. Steps 1 and 42 are such a pair too.
    t.Step(4, "SlingshotQueueSystem(Create)",
           Make<SlingshotQueueSystem>(SlingshotQueueSystem::Method::Create));
    t.Step(5, "CameraControllSystem", Make<CameraControllSystem>());
    t.Step(6, "SlingshotControllASystem", Make<SlingshotControllASystem>());
    t.Step(7, "SlingshotControllBSystem", Make<SlingshotControllBSystem>());
    // SlingshotShotEvent is cleared just before step 9. One raised there can be seen by the steps
    // after it and by steps 1 to 8 of the next frame.
    t.Step(8, "SlingshotCreateProjectineSystem", Make<SlingshotCreateProjectineSystem>())
        .Removes<SlingshotCreateProjectileCmd, SlingshotShotEvent>();
    t.Step(9, "SlingshotShotSystem", Make<SlingshotShotSystem>());
    // SlingshotShotCmd goes only after this step, so steps 9 and 10 can both read a command raised
    // earlier in the frame.
    t.Step(10, "SlingshotQueueSystem(UpdateQueueAfterShot)",
           Make<SlingshotQueueSystem>(SlingshotQueueSystem::Method::UpdateQueueAfterShot))
        .Removes<SlingshotShotCmd>();
    t.Step(11, "SlingshotProjectilesSystem", Make<SlingshotProjectilesSystem>());
    // Cleared before step 13, so a reload event raised there lasts until this place in the next
    // frame.
    t.Step(12, "SlingshotProjectileUpdateSystem", Make<SlingshotProjectileUpdateSystem>())
        .Removes<SlingshotReloadEvent>();
    t.Step(13, "SlingshotReloadSystem", Make<SlingshotReloadSystem>());
    t.Step(14, "EyeArea2System", Make<EyeArea2System>());
    t.Step(15, "AiSystem", Make<AiSystem>());
    t.Step(16, "AiAttackSystem", Make<AiAttackSystem>());
    t.Step(17, "AiBardSystem", Make<AiBardSystem>());
    t.Step(18, "CharacterOfSlingshotSystem", Make<CharacterOfSlingshotSystem>());
    t.Step(19, "CharacterIncreaseDamageAbilitySystem", Make<CharacterIncreaseDamageAbilitySystem>());
    t.Step(20, "CharacterIncreaseDamageBuffSystem", Make<CharacterIncreaseDamageBuffSystem>());
    t.Step(21, "CharacterDamagePrepareSystem", Make<CharacterDamagePrepareSystem>())
        .Removes<CharacterDamagePrepare>();
    t.Step(22, "CharacterTopFxSystem", Make<CharacterTopFxSystem>());
    t.Step(23, "WavePointDeleteAllSystem", Make<WavePointDeleteAllSystem>());
    // A skip command raised by a UI step, from 33 on, is still there when this step runs in the
    // next frame.
    t.Step(24, "WavePointSystem", Make<WavePointSystem>()).Removes<WavePointSkipTimerCmd>();
    t.Step(25, "ArrowSystem", Make<ArrowSystem>());
    t.Step(26, "ArrowRemoveSystem", Make<ArrowRemoveSystem>());
    // HealthZeroEvent is cleared directly before DamageSystem. Raised at step 28, it is there for
    // the rest of the frame and for steps 1 to 27 of the next; a removal right after step 28 would
    // wipe it before the death steps ran.
    t.Step(27, "ProjectileStoneSystem", Make<ProjectileStoneSystem>()).Removes<HealthZeroEvent>();
    t.Step(28, "DamageSystem", Make<DamageSystem>());
    // Damage ends here, once steps 28 and 29 have both had their turn. An EnemyAllDeadEvent raised
    // at step 30 or later can still be seen by step 3 of the next frame.
    t.Step(29, "HealthBarSystem", Make<HealthBarSystem>()).Removes<Damage, EnemyAllDeadEvent>();
    t.Step(30, "CharacterDestroySystem", Make<CharacterDestroySystem>());
    t.Step(31, "CharacterDeadRemoveSystem", Make<CharacterDeadRemoveSystem>()).Removes<DoorDestroyEvent>();
    t.Step(32, "DoorDestroySystem", Make<DoorDestroySystem>());
    t.Step(33, "UiButtonSystem", Make<UiButtonSystem>());
    t.Step(34, "UiUpgradePopupSystem", Make<UiUpgradePopupSystem>());
    t.Step(35, "UiProgressBarSystem", Make<UiProgressBarSystem>());
    t.Step(36, "UiSlingshotCooldownSystem", Make<UiSlingshotCooldownSystem>());
    t.Step(37, "UiSlingshotQueuePopupSystem", Make<UiSlingshotQueuePopupSystem>());
    t.Step(38, "UiClickRouterSystem", Make<UiClickRouterSystem>());
    t.Step(39, "UI_LevelGroupPopupSystem", Make<UI_LevelGroupPopupSystem>());
    t.Step(40, "UiGameHelperSystem", Make<UiGameHelperSystem>())
        .Removes<Ui::SpecialUnitButton::GiveUnitEvent>();
    t.Step(41, "UiSpecialUnitButtonSystem", Make<UiSpecialUnitButtonSystem>());
    t.Step(42, "SpecialUnitButtonTutorialSystem(Default)",
           Make<SpecialUnitButtonTutorialSystem>(SpecialUnitButtonTutorialSystem::Type::Default));
    t.Step(43, "TapToStartTutorialSystem", Make<TapToStartTutorialSystem>());
    t.Step(44, "GdrpSystem", Make<GdrpSystem>());
    t.Step(45, "CoinParticlesSystem", Make<CoinParticlesSystem>());
    t.Step(46, "CoinCollectSystem", Make<CoinCollectSystem>());
    // EyeAreaCollision stays readable up to this step, but not for the sound steps.
    t.Step(47, "LevelGroupLoadSystem", Make<LevelGroupLoadSystem>()).Removes<EyeAreaCollision>();
    // Sound: the switches, then the moments of the whole frame, seen after every step that raises them.
    t.Step(48, "UiSoundSwitchSystem", Make<UiSoundSwitchSystem>());
    t.Step(49, "GameSoundSystem", Make<GameSoundSystem>());
    // The events removed below outlast this step: a StoneBurstEvent raised at step 27 is still
    // visible here, and is gone before the next frame's step 1.
    t.Step(50, "BardTuneSystem", Make<BardTuneSystem>());
    // Moments raised only for their sounds go once the sounds have heard them.
    systems.DelAfterLast<StoneBurstEvent>()
        .DelAfterLast<ArrowHitEvent>()
        .DelAfterLast<CharacterAttackEvent>()
        .DelAfterLast<CharacterOfSlingshotLandEvent>()
        .DelAfterLast<CharacterOfSlingshotStandUpEvent>();
    // The UI events are removed after this last step by the UI emitter (Engine::UiEmitter::Attach).
}

} // namespace Client
