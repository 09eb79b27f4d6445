#pragma once

#include "engine/ads/AdsEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

#include <optional>

namespace Engine {
class Template;
struct SdkConfiguration;
} // namespace Engine

namespace Client {

/// Starts the outside reporting services (social network, event analytics, game analytics,
/// install attribution) once the advertising SDK reports itself initialised. Lives for the whole run.
class NetServicesInit : public Engine::Behaviour {
public:
    const Engine::Template* appMetricaPrefab = nullptr;    ///< The event-analytics SDK's scene object.
    const Engine::Template* appsFlyerPrefab = nullptr;     ///< The install-attribution SDK's scene object.
    const Engine::Template* gameAnalyticsPrefab = nullptr; ///< The game-analytics SDK's scene object.

    void Start() override;
    void OnDestroy() override;

    void FbInit();
    void AppMetricaInit();
    void GameAnalyticsInit();
    void AppsFlyerInit(std::optional<bool> appTrackingStatus);
    /// Where a platform tracking-permission answer reaches the outside services.
    void SetAppTrackingStatus(bool appTrackingStatus);

private:
    void OnSdkInitializedEvent(const Engine::SdkConfiguration& configuration);
    Engine::Routine AppsFlyerInitProcess(std::optional<bool> appTrackingStatus);
    Engine::Routine SetAppTrackingStatusProcess(bool appTrackingStatus);
    Engine::Routine FacebookSetTracking(bool v);
    /// Instantiates `prefab` as a root object that survives scene loads; throws when it is missing.
    void InstantiateKept(const Engine::Template* prefab, const char* field);

    Engine::AdsSubscription _initializedSubscription;
};

} // namespace Client
