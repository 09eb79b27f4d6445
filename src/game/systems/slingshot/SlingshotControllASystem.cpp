/*
 * Drives a slingshot by press and release, as a machine with an idle and a stretched state. Each
 * frame reads the pointer once, handles reloading, and then runs the current state, whose entry
 * work waits behind needStateInit. The shot is taken on the way from stretched back to idle.
 */
#include "game/systems/slingshot/SlingshotControllASystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Time.h"
#include "game/components/Slingshot.h"
#include "game/systems/slingshot/SlingshotExtension.h"
#include "game/views/SlingshotView.h"

namespace Client {

using namespace Components;
using namespace Systems::SlingshotExtension;

void SlingshotControllASystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    const SlingshotPointer pointer = SlingshotPointer::Read(*_input, _ui);
    for (Ecs::Entity e :
         world.Filter<Ecs::Inc<Slingshot, CameraControll, SlingshotControllA, SlingshotQueue>>()) {
        Slingshot& c = world.Get<Slingshot>(e);
        SlingshotControllA& control = world.Get<SlingshotControllA>(e);
        CameraControll& camera = world.Get<CameraControll>(e);
        SlingshotView* view = c.view.Get();
        FirstReload(world, e, c);
        control.stateTime += _time->deltaTime;
        // Kept for the release check below, which puts off the shot on a frame that also reloads.
        const bool reloadEvent = world.Has<SlingshotReloadEvent>(e);
        if (reloadEvent)
            LoadOnReloadEvent(world, e, c);
        switch (control.state) {
        case SlingshotControllA::State::Idle:
            if (control.needStateInit) {
                ShowTrajectory(c, false);
                if (view)
                    view->SetStretched(false);
                camera.isLock = true;
                control.needStateInit = false;
            }
            // Just the state changes here; the view, the preview and the camera follow on the next
            // frame, when the new state does its entry work.
            if (pointer.pressed)
                control.SetState(SlingshotControllA::State::Stretched);
            break;
        case SlingshotControllA::State::Stretched:
            if (control.needStateInit) {
                if (view)
                    view->SetStretched(true);
                ShowTrajectory(c, true);
                camera.isLock = false;
                control.needStateInit = false;
            }
            DrawTrajectory(c, *_physics);
            // Tests that the pointer is up, not the moment of letting go, so an early release is
            // honoured late: with a least time of 0.3 s, letting go at 0.1 s fires once 0.3 s is
            // reached.
            if (!pointer.held && view && control.stateTime >= view->stretchedStateDurationMin &&
                !reloadEvent) {
                // An uncharged slingshot returns to idle without a shot.
                if (IsCharged(world, e))
                    Shot(world, e, c, world.Get<SlingshotQueue>(e));
                control.SetState(SlingshotControllA::State::Idle);
            }
            break;
        }
    }
}

} // namespace Client
