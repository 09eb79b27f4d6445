/*
 * Describes the outside-services object as a template: instantiating it adds both behaviours and
 * hands them their prefabs and configuration.
 */
#include "game/services/NetServicesPrefab.h"

#include "engine/analytics/OutsideServices.h"
#include "engine/scene/SceneObject.h"
#include "game/services/AppLovin.h"
#include "game/services/NetServicesInit.h"

namespace Client {

Engine::Template NetServicesPrefab(const Config& config) {
    // The lambda runs at instantiation, not here, and holds config only by reference.
    return Engine::Template("NetServices", [&config](Engine::SceneObject& root) {
        auto& services = root.AddBehaviour<NetServicesInit>();
        services.appMetricaPrefab = &Engine::OutsideServices::EventReporterTemplate();
        services.appsFlyerPrefab = &Engine::OutsideServices::AttributionTemplate();
        services.gameAnalyticsPrefab = &Engine::OutsideServices::GameAnalyticsTemplate();
        root.AddBehaviour<AppLovin>().config = &config;
    });
}

} // namespace Client
