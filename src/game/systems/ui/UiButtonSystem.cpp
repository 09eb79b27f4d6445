/*
 * Works out for each UiButton whether it should look enabled and restyles its view only when that
 * differs from the stored state. Balance and video availability are polled every run, so no event
 * is needed when either changes.
 */
#include "game/systems/ui/UiButtonSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "game/components/Ui.h"
#include "game/core/save/MoneyService.h"
#include "game/services/AppLovin.h"
#include "game/views/UIButtonStyle.h"

namespace Client {

using namespace Components;

void UiButtonSystem::Inject(const Ecs::Shared& shared) {
    _moneyService = &shared.Get<MoneyService>();
    _appLovin = &shared.Get<AppLovin>();
}

void UiButtonSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<UiButton>>()) {
        UiButton& button = world.Get<UiButton>(e);
        // A button with neither check is enabled; with both, each must pass.
        bool enabled = true;
        if (button.checkMoney)
            enabled = _moneyService->IsSufices(button.money);
        if (button.checkRv)
            enabled = enabled && _appLovin->IsRewardedVideoAvailable();
        // needInit forces the first styling, when the stored state may match by chance without the
        // view ever having been set.
        if (enabled == button.state && !button.needInit)
            continue;
        if (UIButtonStyle* view = button.view.Get())
            view->SetDefaultOrGrayState(enabled);
        button.state = enabled;
        button.needInit = false;
    }
}

} // namespace Client
