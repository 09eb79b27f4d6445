/*
 * Mirrors the door's health in the progress bar and touches the bar only when the health differs
 * from the cached value. The door is found anew on each run, so no reference to it is held after
 * it is destroyed.
 */
#include "game/systems/ui/UiProgressBarSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "game/components/Character.h"
#include "game/components/Game.h"
#include "game/components/Ui.h"
#include "game/views/CanvasView.h"
#include "game/views/ProgressBar.h"

namespace Client {

using namespace Components;

namespace {

bool Playing(Ecs::World& world) {
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Game>>())
        if (world.Get<Game>(e).state == Game::State::Game)
            return true;
    return false;
}

} // namespace

void UiProgressBarSystem::Inject(const Ecs::Shared& shared) {
    _canvas = &shared.Get<CanvasView>();
}

void UiProgressBarSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    ProgressBar* bar = _canvas->progressBar.Get();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<UiProgressBar>>()) {
        UiProgressBar& shown = world.Get<UiProgressBar>(e);
        // A missing door means an empty bar only during play; in other game states the bar is left
        // as it is.
        Ecs::Filter& doors = world.Filter<Ecs::Inc<Door, Health>>();
        if (doors.Empty()) {
            // The door is destroyed before this step runs, so its last health is never seen here.
            if (bar && Playing(world) && shown.cachedValue != 0) {
                shown.cachedValue = 0;
                bar->SetFillAmount(0);
            }
            continue;
        }
        // Only the first door found is shown.
        const Health& health = world.Get<Health>(*doors.begin());
        // Only current health is compared, so a change of the maximum alone does not redraw the
        // bar.
        if (health.cur == shown.cachedValue)
            continue;
        shown.cachedValue = health.cur;
        // Converted to float before dividing: 30 of 120 gives 0.25, where integers would give 0. A
        // maximum of 0 shows an empty bar.
        if (bar)
            bar->SetFillAmount(health.max > 0 ? float(health.cur) / float(health.max) : 0.0f);
    }
}

} // namespace Client
