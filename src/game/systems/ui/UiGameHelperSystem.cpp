/*
 * Keeps a per-entity timer that shows the hint view when the wait is over and removes it on a
 * shot. The state goes from 0, not yet hidden, to 1, waiting, to 2, shown, so each change of the
 * view is made once.
 */
#include "game/systems/ui/UiGameHelperSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Slingshot.h"
#include "game/components/Ui.h"

namespace Client {

using namespace Components;

namespace {
constexpr float kShowAfterSeconds = 3;

void SetShown(UiGameHelper& helper, bool shown) {
    if (Engine::SceneObject* view = helper.view.Get())
        view->SetActive(shown);
}

} // namespace

void UiGameHelperSystem::Inject(const Ecs::Shared& shared) {
    _time = &shared.Get<Engine::Time>();
}

void UiGameHelperSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    const bool shot = !world.Filter<Ecs::Inc<SlingshotShotEvent>>().Empty();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<UiGameHelper>>()) {
        UiGameHelper& helper = world.Get<UiGameHelper>(e);
        if (helper.state == 0) {
            SetShown(helper, false);
            helper.state = 1;
        }
        helper.time += _time->deltaTime;
        if (helper.time > kShowAfterSeconds && helper.state == 1) {
            SetShown(helper, true);
            helper.state = 2;
        }
        // Tested last, so a shot in the very frame the hint appears still hides it. Deleting the
        // entity stops the timer, and the hint cannot return.
        if (shot) {
            SetShown(helper, false);
            world.DelEntity(e);
        }
    }
}

} // namespace Client
