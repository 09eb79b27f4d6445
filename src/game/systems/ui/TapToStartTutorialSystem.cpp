/*
 * Shows the help hand beside the tap-to-start label, waits for a press on the lobby's start
 * widget, then hides the hand and deletes the tutorial entity. The progress is kept in the
 * TapToStartTutorial component, so the system itself holds no state between frames. The three
 * steps are tested one after another, so a single run can pass through more than one.
 */
#include "game/systems/ui/TapToStartTutorialSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiEvents.h"
#include "game/components/Game.h"
#include "game/views/CanvasView.h"
#include "game/views/GameWidgets.h"
#include "game/views/UiHelpPointer.h"

namespace Client {

using namespace Components;

namespace {
constexpr int kStart = 0;
constexpr int kWaitStartPress = 10;
constexpr int kFinished = 20;

/// Below the label's right end, so the hand points up at it.
glm::vec3 HandPosition(const Engine::SceneObject& label) {
    // Without a UiElement there is no size to measure from, and the label's own position has to
    // do.
    const auto* element = label.GetBehaviour<Engine::UiElement>();
    if (!element)
        return label.Position();
    const glm::vec2 size = element->Size();
    // The offset is in the label's local space: a 400 by 100 label gives (120, -55).
    // TransformPoint then applies the label's own placement and scale.
    return label.TransformPoint({size.x * 0.3f, -size.y * 0.55f, 0});
}

} // namespace

void TapToStartTutorialSystem::Inject(const Ecs::Shared& shared) {
    _canvas = &shared.Get<CanvasView>();
}

void TapToStartTutorialSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    UiHelpPointer* hand = _canvas->uiHelpPointer.Get();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<TapToStartTutorial>>()) {
        TapToStartTutorial& tutorial = world.Get<TapToStartTutorial>(e);
        if (tutorial.state == kStart) {
            if (hand) {
                hand->Object().SetActive(true);
                // The place is set once, at the start, and does not follow the label if it moves
                // later.
                if (Engine::SceneObject* label = _canvas->tapToStartLabel.Get())
                    hand->SetPositionOfCanvas(HandPosition(*label));
                hand->SetState(UiHelpPointer::State::Bounce);
                // Set explicitly because the hand is shared: the upgrade tutorial turns it to
                // point down.
                hand->SetPointingDown(false);
            }
            tutorial.state = kWaitStartPress;
        }
        // Reacts to the press, not the click, and leaves the event in the world for the systems
        // that start the level. A press in the tutorial's first frame already ends it.
        if (tutorial.state == kWaitStartPress)
            for (Ecs::Entity p : world.Filter<Ecs::Inc<Engine::UiPointerDownEvent>>())
                if (world.Get<Engine::UiPointerDownEvent>(p).widgetName == Widgets::lobbyStart)
                    tutorial.state = kFinished;
        if (tutorial.state == kFinished) {
            if (hand)
                hand->Object().SetActive(false);
            world.DelEntity(e);
        }
    }
}

} // namespace Client
