/*
 * Passes a scene object's waking and destruction on to the one service its kind selects, found in
 * the shared store at each call. Only the game-analytics kind reports its destruction; the
 * reporter stays activated and attribution stays started.
 */
#include "engine/analytics/OutsideServiceObject.h"

#include "engine/analytics/OutsideServices.h"
#include "engine/core/Log.h"

namespace Engine {

void OutsideServiceObject::Awake() {
    OutsideServices* services = Shared().Find<OutsideServices>();
    if (!services) {
        Log::Error("OutsideServiceObject: no outside services are installed");
        return;
    }
    switch (_kind) {
    case Kind::EventReporter:
        services->reporter.Activate();
        break;
    case Kind::GameAnalytics:
        services->gameAnalytics.SetObjectPresent(true);
        break;
    case Kind::Attribution:
        services->attribution.Start();
        break;
    }
}

void OutsideServiceObject::OnDestroy() {
    if (_kind != Kind::GameAnalytics)
        return;
    if (OutsideServices* services = Shared().Find<OutsideServices>())
        services->gameAnalytics.SetObjectPresent(false);
}

} // namespace Engine
