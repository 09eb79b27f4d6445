// The banner part of AdsSdk.
#include "engine/ads/AdsSdk.h"
#include "engine/core/Log.h"

namespace Engine {

// Calling this again for a known banner moves it but keeps its parameters, colour and visibility.
// Before initialisation it only records the banner, whose load InitializeSdk starts later.
void AdsSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    BannerState& banner = _banners[adUnitId];
    banner.adUnitId = adUnitId;
    banner.position = position;
    if (_initialized && banner.state == AdUnitState::Idle)
        StartBannerLoad(banner);
}

// Works like StartLoad but raises no notifications: the result shows only in the banner's state.
// The banner format has its own forced outcome, list and random stream.
void AdsSdk::StartBannerLoad(BannerState& banner) {
    banner.state = AdUnitState::Loading;
    banner.token = ++_tokens;
    AdOutcome outcome = NextOutcome(AdFormat::Banner);
    float delay =
        outcome == AdOutcome::Timeout ? _settings.banner.timeoutSeconds : DrawLatency(AdFormat::Banner);
    Schedule(delay, [this, id = banner.adUnitId, token = banner.token, outcome] {
        auto it = _banners.find(id);
        // A newer load has changed the token, and its own action will set the state.
        if (it == _banners.end() || it->second.token != token)
            return;
        BannerState& loaded = it->second;
        // A banner has no separate show step that could fail, so DisplayFailed fills it like Fill.
        if ((outcome == AdOutcome::Fill || outcome == AdOutcome::DisplayFailed) && _networkReachable) {
            loaded.state = AdUnitState::Ready;
            return;
        }
        loaded.state = AdUnitState::Idle;
        Log::Info("Ads: banner {} failed to load ({}); retrying in {:.0f} s", id,
                  OutcomeName(_networkReachable ? outcome : AdOutcome::NetworkError),
                  _settings.banner.bannerRetrySeconds);
        // The banner is looked up again when the retry is due, and the retry acts only if it is
        // still Idle; CreateBanner may have started a load in the meantime.
        Schedule(_settings.banner.bannerRetrySeconds, [this, id] {
            auto retry = _banners.find(id);
            if (retry != _banners.end() && retry->second.state == AdUnitState::Idle)
                StartBannerLoad(retry->second);
        });
    });
}

void AdsSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                     const std::string& value) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) {
        Log::Warning("Ads: no banner {} was created; extra parameter {} ignored", adUnitId, key);
        return;
    }
    auto& extras = it->second.extraParameters;
    // A repeated key is overwritten in place and keeps its position. Setting a, b, then a again
    // leaves two entries, a first.
    for (auto& [name, stored] : extras)
        if (name == key) {
            stored = value;
            return;
        }
    extras.emplace_back(key, value);
}

void AdsSdk::SetBannerBackgroundColor(const std::string& adUnitId, const glm::vec4& color) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) {
        Log::Warning("Ads: no banner {} was created; background colour ignored", adUnitId);
        return;
    }
    it->second.backgroundColor = color;
}

// Records the wish only: a banner still loading appears once it is Ready, with no second call.
void AdsSdk::ShowBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) {
        Log::Warning("Ads: no banner {} was created; it cannot show", adUnitId);
        return;
    }
    it->second.visible = true;
}

// Loading and retries go on while hidden, and an unknown identifier is ignored without a log line.
void AdsSdk::HideBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    if (it != _banners.end())
        it->second.visible = false;
}

const BannerState* AdsSdk::FindBanner(const std::string& adUnitId) const {
    auto it = _banners.find(adUnitId);
    return it == _banners.end() ? nullptr : &it->second;
}

// The map is sorted by identifier, so with "a" and "b" both on screen the answer is "a", whichever
// was shown first.
const BannerState* AdsSdk::BannerOnScreen() const {
    for (const auto& [id, banner] : _banners)
        if (banner.OnScreen())
            return &banner;
    return nullptr;
}

} // namespace Engine
