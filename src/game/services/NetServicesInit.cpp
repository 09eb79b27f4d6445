/*
 * Waits for the advertising SDK's initialised event and then starts the social, event-analytics,
 * game-analytics and attribution services in that order. The first two analytics steps run at
 * once, while attribution continues in a routine with real-time waits. A tracking answer arrives
 * separately through SetAppTrackingStatus and is passed on to the services by further routines.
 */
#include "game/services/NetServicesInit.h"

#include "engine/ads/AdsSdk.h"
#include "engine/analytics/OutsideServices.h"
#include "engine/core/Log.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <stdexcept>
#include <string>

namespace Client {
namespace {

// Turns a missing services object into an exception, so callers can use the reference without a
// null check.
Engine::OutsideServices& Services(const Engine::SharedObjects& shared) {
    Engine::OutsideServices* services = shared.Find<Engine::OutsideServices>();
    if (!services)
        throw std::runtime_error("no outside services are installed");
    return *services;
}

/// An outside SDK that did not start ends the SDK-initialised steps: the rest are skipped.
void Started(const Engine::Status& started) {
    if (!started)
        throw std::runtime_error(started.Err().Text());
}

} // namespace

void NetServicesInit::Start() {
    Engine::AdsSdk* sdk = Shared().Find<Engine::AdsSdk>();
    // Without an advertising SDK there is no event to wait for, so none of the services are
    // started from here.
    if (!sdk)
        return;
    _initializedSubscription = sdk->sdkInitialized.Subscribe(
        [this](const Engine::SdkConfiguration& configuration) { OnSdkInitializedEvent(configuration); });
}

void NetServicesInit::OnDestroy() {
    // The subscribed handler captures this, so it must not outlive the behaviour.
    _initializedSubscription.Reset();
}

void NetServicesInit::OnSdkInitializedEvent(const Engine::SdkConfiguration&) {
    // An exception from one step skips the later ones but goes no further than this handler. For
    // example, a missing appMetricaPrefab leaves the social network started and game analytics and
    // attribution not. The closing log line is written either way.
    try {
        FbInit();
        AppMetricaInit();
        GameAnalyticsInit();
        // With no tracking answer passed, the routine leaves out its final Stop call.
        AppsFlyerInit(std::nullopt);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("NetServicesInit.OnSdkInitializedEventException") + e.what());
    }
    Engine::Log::Info("NetServicesInit.OnInitializedEvent");
}

void NetServicesInit::FbInit() {
    Started(Services(Shared()).social.Init(Shared().Get<Engine::Time>().realtimeSinceStartup));
}

void NetServicesInit::InstantiateKept(const Engine::Template* prefab, const char* field) {
    if (!prefab)
        throw std::runtime_error(std::string("NetServicesInit.") + field + " is not set");
    Engine::SceneManager& scenes = Shared().Get<Engine::SceneManager>();
    scenes.DontDestroyOnLoad(scenes.Instantiate(*prefab));
}

void NetServicesInit::AppMetricaInit() {
    InstantiateKept(appMetricaPrefab, "appMetricaPrefab");
}

void NetServicesInit::GameAnalyticsInit() {
    // The scene object is created before Initialize is called; if the prefab is missing, the
    // exception prevents that call.
    InstantiateKept(gameAnalyticsPrefab, "gameAnalyticsPrefab");
    Started(Services(Shared()).gameAnalytics.Initialize());
}

void NetServicesInit::AppsFlyerInit(std::optional<bool> appTrackingStatus) {
    StartRoutine(AppsFlyerInitProcess(appTrackingStatus));
}

Engine::Routine NetServicesInit::AppsFlyerInitProcess(std::optional<bool> appTrackingStatus) {
    // The waits use real time, so game time scaling does not stretch them: the object appears
    // after about 1.5 seconds and the status is applied after about 2.5.
    co_await Engine::WaitForSecondsRealtime(1.5f);
    InstantiateKept(appsFlyerPrefab, "appsFlyerPrefab");
    co_await Engine::WaitForSecondsRealtime(1.f);
    if (appTrackingStatus)
        Services(Shared()).attribution.Stop(*appTrackingStatus);
}

void NetServicesInit::SetAppTrackingStatus(bool appTrackingStatus) {
    StartRoutine(SetAppTrackingStatusProcess(appTrackingStatus));
}

Engine::Routine NetServicesInit::SetAppTrackingStatusProcess(bool appTrackingStatus) {
    co_await Engine::WaitForSecondsRealtime(1.f);
    // Runs as its own routine because it may wait many frames for the social SDK; the two settings
    // below do not wait for it.
    StartRoutine(FacebookSetTracking(appTrackingStatus));
    Engine::OutsideServices& services = Services(Shared());
    services.reporter.SetLocationTracking(appTrackingStatus);
    services.gameAnalytics.SetEnabledEventSubmission(appTrackingStatus);
}

Engine::Routine NetServicesInit::FacebookSetTracking(bool v) {
    while (true) {
        // Looked up again on each pass, so no reference is held across the frame wait. The loop
        // has no time limit and ends once the social SDK is initialised.
        Engine::OutsideServices& services = Services(Shared());
        if (services.social.IsInitialized()) {
            services.social.SetAdvertiserTrackingEnabled(v);
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

} // namespace Client
