/*
 * Puts the SDK's current test ad on screen by polling. Install checks the layout, builds its
 * canvas and attaches the overlay; Start then looks up the widgets and wires the clicks. Each
 * Update copies the SDK's state into the widgets, while clicks travel the other way, so the
 * overlay holds no ad state beyond the unit named on the banner label.
 */
#include "engine/ads/AdsOverlay.h"

#include "engine/Runtime.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiLayoutLoader.h"
#include "engine/ui/UiWorld.h"

#include <cmath>
#include <fmt/format.h>

namespace Engine {

Status AdsOverlay::Install(Runtime& runtime) {
    // A missing SDK counts as success, so the SDK has to be in the shared objects before this call
    // or no overlay appears.
    if (!runtime.Shared().Find<AdsSdk>())
        return {};
    UiWorld* world = runtime.Shared().Find<UiWorld>();
    if (!world)
        return Error{"", "the test ads' overlay", "the interface module installed before it", "none"};
    auto layout = CheckedLayout(*world);
    if (!layout)
        return layout.Err();
    UiCanvas& canvas = UiLayoutLoader::Build(*layout.Value(), runtime.Scenes().Persistent());
    canvas.Object().AddBehaviour<AdsOverlay>(canvas);
    return {};
}

Result<const UiLayout*> AdsOverlay::CheckedLayout(const UiWorld& world) {
    const UiLayout* layout = world.FindLayout("AdsOverlay");
    if (!layout)
        return Error{"ui/AdsOverlay.json", "", "the layout of the test ads", "no such file"};
    // Start and the show methods use these three without a null check, so their presence is
    // settled here. The text widgets are optional: SetText skips one that is absent.
    for (const char* name : {"ads.fullscreen", "ads.close", "ads.banner"})
        if (!layout->HasWidget(name))
            return Error{layout->file, "/widgets", "a widget called \"" + std::string(name) + "\"", "none"};
    return layout;
}

void AdsOverlay::Start() {
    _fullScreen = _canvas.Find("ads.fullscreen");
    _close = _canvas.Find("ads.close");
    _banner = _canvas.Find("ads.banner");
    // The SDK is looked up at each click rather than stored, and a click without one does nothing.
    _fullScreen->OnPointerClick([this] {
        if (AdsSdk* sdk = Shared().Find<AdsSdk>())
            sdk->ClickShownAd();
    });
    _close->OnPointerClick([this] {
        if (AdsSdk* sdk = Shared().Find<AdsSdk>())
            sdk->CloseShownAd();
    });
}

void AdsOverlay::SetActive(UiElement* element, bool active) const {
    // Update calls this every frame, so a state already in place is not set again.
    if (element && element->Object().ActiveSelf() != active)
        element->Object().SetActive(active);
}

void AdsOverlay::SetText(const char* name, const std::string& text) const {
    if (UiElement* element = _canvas.Find(name))
        if (UiLabel* label = element->Object().GetBehaviour<UiLabel>(); label && label->text != text)
            label->SetText(text);
}

void AdsOverlay::Update() {
    AdsSdk* sdk = Shared().Find<AdsSdk>();
    // The widget pointers stay null until Start has run.
    if (!sdk || !_fullScreen)
        return;
    ShowFullScreen(*sdk);
    ShowBanner(*sdk);
}

void AdsOverlay::ShowFullScreen(AdsSdk& sdk) {
    const ShownAd* shown = sdk.Shown();
    SetActive(_fullScreen, shown != nullptr);
    // Texts and the close button keep their last state while no ad is up; the next ad overwrites
    // them in the same call that reveals it.
    if (!shown)
        return;
    bool rewarded = shown->format == AdFormat::Rewarded;
    SetText("ads.title", rewarded ? "Test rewarded video" : "Test interstitial");
    SetText("ads.network", fmt::format("{} - {}", shown->ad.networkName, shown->ad.adUnitIdentifier));
    SetText("ads.reward", shown->RewardLine());
    // Rounded up so the count does not reach 0 early: 2.1 s left shows 3, and 0.2 s shows 1.
    int secondsLeft = static_cast<int>(std::ceil(shown->SecondsLeft(sdk.Now())));
    SetText("ads.countdown",
            shown->countdownOver ? "Tap X to close" : fmt::format("Closes in {}", secondsLeft));
    SetActive(_close, shown->countdownOver);
}

void AdsOverlay::ShowBanner(AdsSdk& sdk) {
    const BannerState* banner = sdk.BannerOnScreen();
    // A full-screen ad hides the banner, though its colour and label are still kept up to date
    // below.
    SetActive(_banner, banner != nullptr && !sdk.Shown());
    // The remembered unit is not cleared here, so the same banner coming back needs no new label.
    if (!banner)
        return;
    if (UiImage* image = _banner->Object().GetBehaviour<UiImage>())
        image->color = banner->backgroundColor;
    if (banner->adUnitId != _bannerUnitShown) { // the label is built once per banner, not every frame
        _bannerUnitShown = banner->adUnitId;
        SetText("ads.bannerLabel", "Test banner - " + banner->adUnitId);
    }
}

} // namespace Engine
