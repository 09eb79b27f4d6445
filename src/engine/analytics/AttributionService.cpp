/*
 * Keeps two independent flags and logs changes to them: started, set once and never cleared, and
 * stopped, freely switchable.
 */
#include "engine/analytics/AttributionService.h"

#include "engine/core/Log.h"

namespace Engine {

void AttributionService::Start() {
    if (_started)
        return;
    _started = true;
    Log::Info("Attribution: started");
}

void AttributionService::Stop(bool stopped) {
    _stopped = stopped;
    Log::Info("Attribution: stop set to {}", stopped);
}

} // namespace Engine
