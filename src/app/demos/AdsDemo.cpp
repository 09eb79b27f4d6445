/*
 * Exercises the advertising SDK by polling it. Start subscribes to the notifications and
 * initialises the SDK if that has not happened; from then on Update looks each frame at the unit
 * whose turn it is and loads it, shows it or waits. The notifications are only logged, except the
 * one for initialisation, which also brings up the banner.
 */
#include "app/demos/AdsDemo.h"

#include "engine/ads/AdsSdk.h"
#include "engine/core/Log.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace Demos {
namespace {

using namespace Engine;

const std::string demoInterstitial = "demo-interstitial";
const std::string demoRewarded = "demo-rewarded";
const std::string demoBanner = "demo-banner";

/// Loads and shows the two full-screen formats in turn, one at a time.
class AdsDemoDriver : public Behaviour {
public:
    void Start() override {
        AdsSdk* sdk = Shared().Find<AdsSdk>();
        if (!sdk) {
            Log::Error("AdsDemo: no advertising SDK is installed");
            return;
        }
        Watch("interstitial", sdk->interstitial);
        Watch("rewarded", sdk->rewarded);
        // Subscribed before InitializeSdk is called below, so the notification is caught even if
        // it is raised within that call.
        _subscriptions.push_back(sdk->sdkInitialized.Subscribe([this, sdk](const SdkConfiguration&) {
            Log::Info("AdsDemo: SDK initialised");
            sdk->CreateBanner(demoBanner, BannerPosition::BottomCenter);
            sdk->SetBannerBackgroundColor(demoBanner, {0, 0, 0, 1});
            sdk->ShowBanner(demoBanner);
        }));
        if (!sdk->IsInitialized()) {
            sdk->SetSdkKey("demo");
            sdk->InitializeSdk();
        }
    }

    void Update() override {
        AdsSdk* sdk = Shared().Find<AdsSdk>();
        if (!sdk || !sdk->IsInitialized())
            return;
        double now = Shared().Get<Engine::Time>().realtimeSinceStartup;
        if (sdk->Shown()) {
            // Pushed forward in every frame that an ad is up, so the pause counts from its
            // closing: an ad last seen at 30.0 s lets the next one show from 32.0 s. Loading does
            // not wait for the pause.
            _nextShowAt = now + pauseSeconds; // the banner stays in view for a while between ads
            return;
        }
        const std::string& unit = _rewardedNext ? demoRewarded : demoInterstitial;
        AdFormat format = _rewardedNext ? AdFormat::Rewarded : AdFormat::Interstitial;
        switch (sdk->StateOf(format, unit)) {
        case AdUnitState::Idle:
            if (_rewardedNext)
                sdk->LoadRewardedAd(unit);
            else
                sdk->LoadInterstitial(unit);
            break;
        case AdUnitState::Ready:
            // Too early: the ad stays ready and is looked at again next frame.
            if (now < _nextShowAt)
                break;
            if (_rewardedNext)
                sdk->ShowRewardedAd(unit, "demo");
            else
                sdk->ShowInterstitial(unit, "demo");
            // The turn passes when the ad is requested, not when it closes, so the other format is
            // looked at next.
            _rewardedNext = !_rewardedNext;
            break;
        case AdUnitState::Loading:
        case AdUnitState::Showing:
            break;
        }
    }

    // The handler for initialisation holds this, so the subscriptions must not outlast the
    // behaviour.
    void OnDestroy() override { _subscriptions.clear(); }

private:
    void Watch(const std::string& name, FullScreenAdEvents& events) {
        // Builds a handler that logs a fixed text. Its trailing parameter pack swallows whatever
        // follows the id, so one handler fits events with different arguments.
        auto note = [name](const char* what) {
            return [name, what](const std::string& id, const auto&...) {
                Log::Info("AdsDemo: {} {} ({})", name, what, id);
            };
        };
        _subscriptions.push_back(events.loaded.Subscribe(note("loaded")));
        // Has its own handler because the error text is logged too.
        _subscriptions.push_back(
            events.loadFailed.Subscribe([name](const std::string& id, const AdErrorInfo& e) {
                Log::Info("AdsDemo: {} load failed ({}): {}", name, id, e.ToString());
            }));
        _subscriptions.push_back(events.displayed.Subscribe(note("displayed")));
        _subscriptions.push_back(events.displayFailed.Subscribe(note("failed to display")));
        _subscriptions.push_back(events.clicked.Subscribe(note("clicked")));
        _subscriptions.push_back(events.hidden.Subscribe(note("hidden")));
        _subscriptions.push_back(events.receivedReward.Subscribe(note("reward received")));
    }

    std::vector<AdsSubscription> _subscriptions;
    static constexpr double pauseSeconds = 2;
    bool _rewardedNext = true;
    double _nextShowAt = 0;
};

} // namespace

void RegisterAdsDemo(SceneManager& scenes) {
    scenes.Register("AdsDemo",
                    [](Scene& scene) { scene.CreateObject("AdsDemo").AddBehaviour<AdsDemoDriver>(); });
}

} // namespace Demos
