#pragma once

namespace Engine {

class SceneManager;

/// Registers the scene "AdsDemo", where a tester watches the SDK's test ads as the current
/// settings serve them: it initialises the SDK, shows the banner, then alternates a rewarded video
/// and an interstitial, loading each and showing it once it is ready, and logs every notification.
void RegisterAdsDemo(SceneManager& scenes);

} // namespace Engine
