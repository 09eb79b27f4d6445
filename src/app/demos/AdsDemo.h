#pragma once

namespace Engine {
class SceneManager;
}

namespace Demos {

/// Registers the scene "AdsDemo", where a tester watches the SDK's test ads as the current
/// settings serve them: it initialises the SDK, shows the banner, then alternates a rewarded video
/// and an interstitial, loading each and showing it once it is ready, and logs every notification.
void RegisterAdsDemo(Engine::SceneManager& scenes);

} // namespace Demos
