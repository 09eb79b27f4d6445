/*
 * Drives a slingshot that stretches by itself after a short idle and fires when the pointer is
 * released. Camera lock and preview are handled outside the states: the camera follows the
 * pointer, and the preview comes on with a reload and goes off with a shot.
 */
#include "game/systems/slingshot/SlingshotControllBSystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Time.h"
#include "game/components/Slingshot.h"
#include "game/systems/slingshot/SlingshotExtension.h"
#include "game/views/SlingshotView.h"

namespace Client {

using namespace Components;
using namespace Systems::SlingshotExtension;

namespace {

// Seconds in idle before the slingshot stretches; the same wait applies when idle is entered after
// a shot.
constexpr float firstIdleDuration = 0.5f;

} // namespace

void SlingshotControllBSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    const SlingshotPointer pointer = SlingshotPointer::Read(*_input, _ui);
    for (Ecs::Entity e :
         world.Filter<Ecs::Inc<Slingshot, CameraControll, SlingshotControllB, SlingshotQueue>>()) {
        Slingshot& c = world.Get<Slingshot>(e);
        SlingshotControllB& control = world.Get<SlingshotControllB>(e);
        SlingshotView* view = c.view.Get();
        FirstReload(world, e, c);
        control.stateTime += _time->deltaTime;
        if (world.Has<SlingshotReloadEvent>(e)) {
            LoadOnReloadEvent(world, e, c);
            ShowTrajectory(c, true);
        }
        // Redrawn in either state, so the preview keeps up with the aim even before the slingshot
        // is stretched.
        if (IsCharged(world, e))
            DrawTrajectory(c, *_physics);
        // The camera is free just while the pointer is held, whatever the state.
        world.Get<CameraControll>(e).isLock = !pointer.held;
        switch (control.state) {
        case SlingshotControllB::State::Idle:
            if (control.needStateInit) {
                if (view)
                    view->SetStretched(false);
                control.needStateInit = false;
            }
            if (control.stateTime > firstIdleDuration)
                control.SetState(SlingshotControllB::State::Stretched);
            break;
        case SlingshotControllB::State::Stretched:
            if (control.needStateInit) {
                if (view)
                    view->SetStretched(true);
                control.needStateInit = false;
            }
            // A release during idle or without a charge is not remembered. The slingshot stays
            // stretched, and the player has to release again once it is loaded.
            if (pointer.released && IsCharged(world, e)) {
                Shot(world, e, c, world.Get<SlingshotQueue>(e));
                ShowTrajectory(c, false);
                control.SetState(SlingshotControllB::State::Idle);
            }
            break;
        }
    }
}

} // namespace Client
