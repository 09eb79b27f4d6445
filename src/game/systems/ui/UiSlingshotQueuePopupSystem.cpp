/*
 * Redraws each queue popup from the first entity that has both a slingshot and a queue. The icons
 * and the charged state are compared with values cached in the popup component and sent to the
 * view only when they differ, while the bar fill is written on each run. Removal comes last, so a
 * popup already marked for it can still be drawn once before it goes.
 */
#include "game/systems/ui/UiSlingshotQueuePopupSystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "game/components/Game.h"
#include "game/components/Slingshot.h"
#include "game/components/Ui.h"
#include "game/systems/slingshot/SlingshotExtension.h"
#include "game/views/SlingshotQueuePopup.h"

namespace Client {

using namespace Components;
namespace Sling = Systems::SlingshotExtension;

namespace {

/// The queue index `i` stands for: the cursor runs on past the end of the queue.
int Wrap(int i, int count) {
    // The added count brings negative cursors into range, as % keeps the sign in C++: with count
    // 3, 7 gives 1 and -1 gives (-1 + 3) % 3 = 2. A count of 0 would divide by zero, so callers
    // check it first.
    return (i % count + count) % count;
}

void ShowQueue(SlingshotQueuePopup& view, const SlingshotQueue& queue, int queueId) {
    const int count = queue.Count();
    for (int i = 0; i < SlingshotQueuePopup::kSlotCount; ++i) {
        // With two items and queueId 3, the first three slots take items 1, 0 and 1.
        const PlayerLockItemConfig* item = count > 0 ? queue.GetLockItem(Wrap(queueId + i, count)) : nullptr;
        view.SetSlotSprite(i, item ? item->slingshotQueueSprite : std::string());
    }
    if (count > 0)
        view.SetColorState(queue.Get(Wrap(queueId, count)).popupColorState);
}

} // namespace

void UiSlingshotQueuePopupSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    Ecs::Filter& slingshots = world.Filter<Ecs::Inc<Slingshot, SlingshotQueue>>();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<UiSlingshotQueuePopup>>()) {
        UiSlingshotQueuePopup& popup = world.Get<UiSlingshotQueuePopup>(e);
        SlingshotQueuePopup* view = popup.view.Get();
        // needInit stays set until there is a view to switch on.
        if (view && popup.needInit) {
            view->SetActive(true);
            popup.needInit = false;
        }
        if (view && !slingshots.Empty()) {
            const Ecs::Entity slingshotEntity = *slingshots.begin();
            const Slingshot& slingshot = world.Get<Slingshot>(slingshotEntity);
            const SlingshotQueue& queue = world.Get<SlingshotQueue>(slingshotEntity);
            const bool charged = Sling::IsCharged(world, slingshotEntity);
            if (slingshot.queueId != popup.cachedQueueId) {
                ShowQueue(*view, queue, slingshot.queueId);
                popup.cachedQueueId = slingshot.queueId;
            }
            if (charged != popup.cachedIsCharged) {
                view->SetFirstSlotIconGrayState(charged);
                popup.cachedIsCharged = charged;
            }
            view->SetBarFillAmount(Sling::ReloadFill(world, slingshotEntity, slingshot));
        }
        if (world.Has<Diactivate>(e)) {
            if (view)
                view->SetActive(false);
            world.DelEntity(e);
        }
    }
}

} // namespace Client
