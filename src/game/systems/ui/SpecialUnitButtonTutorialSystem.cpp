/*
 * Drives the upgrade tutorial through a state kept in the SpecialUnitButtonTutorial component,
 * which both instances of the system share. The default step takes it from start to waiting and
 * points the hand and the darkened screen at the button. The interceptor filters input while it
 * waits and marks it finished on the upgrade click. The default step then removes the helpers and
 * deletes the entity, which ends the work of both.
 */
#include "game/systems/ui/SpecialUnitButtonTutorialSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEvents.h"
#include "game/components/Game.h"
#include "game/views/CanvasView.h"
#include "game/views/GameWidgets.h"
#include "game/views/ScreenHider.h"
#include "game/views/UiHelpPointer.h"
#include "game/views/UpgradePopup.h"
#include "game/views/WidgetBinding.h"

#include <vector>

namespace Client {

using namespace Components;

namespace {
// Neither step acts on a state other than these three, so a tutorial entity with another value
// stays idle until its state is set to the start value.
constexpr int kStart = 11;
constexpr int kWaitUpgradeClick = 30;
constexpr int kFinished = 31;
constexpr int kUnitsSlot = 0;
constexpr int kUnitsSlotMask = 1;

bool LetThrough(const std::string& widget) {
    // The consent screen may open over this lobby when the advertising service is ready late.
    return widget == Widgets::upgradeUnits || widget == Widgets::gdrpAccept;
}

} // namespace

void SpecialUnitButtonTutorialSystem::Inject(const Ecs::Shared& shared) {
    _canvas = &shared.Get<CanvasView>();
}

void SpecialUnitButtonTutorialSystem::Run(Ecs::Systems& systems) {
    if (_type == Type::ClickInterceptor)
        Intercept(systems.GetWorld());
    else
        Default(systems.GetWorld());
}

void SpecialUnitButtonTutorialSystem::Intercept(Ecs::World& world) {
    for (Ecs::Entity e : world.Filter<Ecs::Inc<SpecialUnitButtonTutorial>>()) {
        SpecialUnitButtonTutorial& tutorial = world.Get<SpecialUnitButtonTutorial>(e);
        // Input is filtered only while waiting; before the helpers are shown and after the click
        // everything passes.
        if (tutorial.state != kWaitUpgradeClick)
            continue;
        // Collected first and deleted after both loops, so no event is removed while its filter is
        // being walked or its widget name is being read.
        std::vector<Ecs::Entity> swallowed;
        for (Ecs::Entity c : world.Filter<Ecs::Inc<Engine::UiClickEvent>>()) {
            const std::string& widget = world.Get<Engine::UiClickEvent>(c).widgetName;
            if (!LetThrough(widget))
                swallowed.push_back(c);
            else if (widget == Widgets::upgradeUnits)
                tutorial.state = kFinished;
        }
        // Presses have no exception, not even on the upgrade button. What the button needs is the
        // click event, which is kept, while a press on the lobby's start widget cannot get
        // through.
        for (Ecs::Entity p : world.Filter<Ecs::Inc<Engine::UiPointerDownEvent>>())
            swallowed.push_back(p);
        for (Ecs::Entity s : swallowed)
            world.DelEntity(s);
    }
}

void SpecialUnitButtonTutorialSystem::Default(Ecs::World& world) {
    UiHelpPointer* hand = _canvas->uiHelpPointer.Get();
    ScreenHider* hider = _canvas->screenHider.Get();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<SpecialUnitButtonTutorial>>()) {
        SpecialUnitButtonTutorial& tutorial = world.Get<SpecialUnitButtonTutorial>(e);
        if (tutorial.state == kStart) {
            // The start label is hidden while the player is led to the button and comes back in
            // the finished branch.
            WidgetBinding::SetActive(_canvas->tapToStartLabel.Get(), false);
            if (hand) {
                hand->Object().SetActive(true);
                hand->SetState(UiHelpPointer::State::Bounce);
                // From above: below the popup's buttons the advertising banner may cover it.
                hand->SetPointingDown(true);
            }
            if (hider) {
                hider->SetMask(kUnitsSlotMask);
                hider->SetActive(true);
            }
            tutorial.state = kWaitUpgradeClick;
        }
        // Not an else branch: a tutorial started above is positioned in the same run, so the hand
        // does not appear at an old place first.
        if (tutorial.state == kWaitUpgradeClick) {
            // Followed every frame: the popup opened this frame is laid out only when it is drawn,
            // and the screen may be resized while the tutorial waits.
            const UpgradePopup* popup = _canvas->upgradePopup.Get();
            // If the popup or its slot is not there, the hand and the clear area stay where they
            // were and the tutorial goes on waiting.
            if (const UpgradePopupSlot* slot = popup ? popup->GetSlot(kUnitsSlot) : nullptr) {
                const glm::vec3 button = slot->GetButtonPosition();
                if (hand)
                    hand->SetPositionOfCanvas(slot->GetButtonTopPosition());
                // The hand aims at the top edge of the button because it points down, while the
                // clear area is placed at the button's own position.
                if (hider) {
                    hider->SetMask(kUnitsSlotMask);
                    hider->SetClickAreaPosition(button);
                }
            }
        } else if (tutorial.state == kFinished) {
            WidgetBinding::SetActive(_canvas->tapToStartLabel.Get(), true);
            if (hider)
                hider->SetActive(false);
            if (hand)
                hand->Object().SetActive(false);
            // With the interceptor earlier in the frame, the helpers disappear in the same frame
            // as the click.
            world.DelEntity(e);
        }
    }
}

} // namespace Client
