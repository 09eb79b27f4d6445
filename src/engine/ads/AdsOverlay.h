#pragma once

#include "engine/core/Result.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace Engine {

class AdsSdk;
class Runtime;
class UiCanvas;
class UiElement;
class UiLayout;
class UiWorld;

/// The SDK's test ads on screen: a full-screen ad ("ads.fullscreen") with its countdown, the reward
/// line of a rewarded video and, once the countdown is over, a close button ("ads.close"); a tap on
/// the ad counts as a click; and the banner ("ads.banner") at the bottom while it is shown. It sits
/// on the canvas of content/ui/AdsOverlay.json, above every other interface.
class AdsOverlay : public Behaviour {
public:
    /// Builds the overlay on the persistent scene when the runtime has an SDK (without one it does
    /// nothing). Names the fault when the layout is broken, or when the interface that shows the
    /// ads is not installed yet.
    static Status Install(Runtime& runtime);
    /// The overlay's layout with every widget the overlay drives, or the fault.
    static Result<const UiLayout*> CheckedLayout(const UiWorld& world);

    explicit AdsOverlay(UiCanvas& canvas) : _canvas(canvas) {}

    void Start() override;
    void Update() override;

private:
    void SetActive(UiElement* element, bool active) const;
    void SetText(const char* name, const std::string& text) const;
    void ShowFullScreen(AdsSdk& sdk);
    void ShowBanner(AdsSdk& sdk);

    UiCanvas& _canvas;
    UiElement* _fullScreen = nullptr;
    UiElement* _close = nullptr;
    UiElement* _banner = nullptr;
    std::string _bannerUnitShown;
};

} // namespace Engine
