/*
 * Turns progress that did not reach the disk into a RunFailure. Both functions ask a service for
 * what it recorded during the run, and a service that is not there counts as nothing lost.
 */
#include "app/LostProgress.h"

#include "engine/Runtime.h"
#include "engine/analytics/OutsideServices.h"
#include "game/core/Service.h"
#include "game/core/save/SaveUtility.h"

#include <fmt/format.h>

std::optional<RunFailure> LostEvents(Engine::Runtime& runtime) {
    const Engine::OutsideServices* services = runtime.Shared().Find<Engine::OutsideServices>();
    if (!services || services->reporter.LostCount() == 0)
        return std::nullopt;
    // The error is left empty, as the message with its count and path says it all.
    return RunFailure({}, kExitProgressLost,
                      fmt::format("{} analytics events of this run could not be written to {}",
                                  services->reporter.LostCount(), services->reporter.File().string()));
}

std::optional<RunFailure> LostSave() {
    const Tavrine::SaveUtility* save = Tavrine::Service<Tavrine::SaveUtility>::Get(false);
    if (!save || !save->LastFailure())
        return std::nullopt;
    return RunFailure(*save->LastFailure(), kExitProgressLost, "the progress of this run is not saved");
}
