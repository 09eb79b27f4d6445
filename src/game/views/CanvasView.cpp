/*
 * Builds the canvas from a named layout, then looks up the widgets by name and keeps references
 * through which other code reaches the interface. Awake does this in one pass after checking the
 * interface world and the layout; an early return leaves the canvas and the references as they
 * were. A name the layout lacks is logged and gives an empty reference without stopping the rest,
 * so a reference has to be tested before use.
 */
#include "game/views/CanvasView.h"

#include "engine/core/Log.h"
#include "engine/core/SharedObjects.h"
#include "engine/platform/DebugUi.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiLayoutLoader.h"
#include "engine/ui/UiWorld.h"
#include "game/views/CoinPartilcesView.h"
#include "game/views/LevelGroupPopup.h"
#include "game/views/ProgressBar.h"
#include "game/views/ScreenHider.h"
#include "game/views/SettingsScreen.h"
#include "game/views/SlingshotQueuePopup.h"
#include "game/views/SpecialUnitButton.h"
#include "game/views/TextUrlLink.h"
#include "game/views/UiBurstFx.h"
#include "game/views/UiHelpPointer.h"
#include "game/views/UpgradePopup.h"
#include "game/views/WinScreen.h"

namespace Client {
namespace {

// An empty name means the widget is not wanted and stays silent, while a name that is set but not
// found is logged. Both give an empty reference.
Engine::ObjectRef Widget(const Engine::UiCanvas& canvas, const std::string& name) {
    if (name.empty())
        return {};
    if (Engine::UiElement* element = canvas.Find(name))
        return &element->Object();
    Engine::Log::Error("CanvasView: the layout has no widget \"{}\"", name);
    return {};
}

void BindLabels(const Engine::UiCanvas& canvas, const std::vector<std::string>& names,
                std::vector<Engine::Ref<Engine::UiLabel>>& labels) {
    // The list is emptied first, so binding again does not double the labels. Widget has already
    // logged a name it could not find, so only a widget found without a label is reported here.
    labels.clear();
    for (const std::string& name : names) {
        Engine::SceneObject* widget = Widget(canvas, name).Get();
        Engine::UiLabel* label = widget ? widget->GetBehaviourInChildren<Engine::UiLabel>(true) : nullptr;
        if (label)
            labels.emplace_back(label);
        else if (widget)
            Engine::Log::Error("CanvasView: the widget \"{}\" has no label", name);
    }
}

/// A view of type `T` on the widget called `name`, bound to the widgets below it.
template <class T> Engine::Ref<T> AddView(const Engine::UiCanvas& canvas, const std::string& name) {
    Engine::SceneObject* widget = Widget(canvas, name).Get();
    if (!widget)
        return {};
    T& view = widget->AddBehaviour<T>();
    // Bind is called only for view types that have one, checked at compile time, so a view without
    // it needs no empty method.
    if constexpr (requires { view.Bind(); })
        view.Bind();
    return &view;
}

} // namespace

void CanvasView::Awake() {
    if (layout.empty()) // bound by whoever made it
        return;
    Engine::UiWorld* world = Shared().Find<Engine::UiWorld>();
    if (!world) {
        Engine::Log::Error("CanvasView: the runtime has no interface");
        return;
    }
    const Engine::UiLayout* checked = world->FindLayout(layout);
    if (!checked) {
        Engine::Log::Error("CanvasView: there is no layout ui/{}.json", layout);
        return;
    }
    Engine::UiCanvas* canvas = &Engine::UiLayoutLoader::Build(*checked, Object().GetScene());
    _canvas = canvas;
    lobbyScreen = Widget(*canvas, lobbyScreenName);
    tapToStartLabel = Widget(*canvas, tapToStartLabelName);
    gameScreen = Widget(*canvas, gameScreenName);
    failScreen = Widget(*canvas, failScreenName);
    gameHelpPopup = Widget(*canvas, gameHelpPopupName);
    slingshotQueuePopup = AddView<SlingshotQueuePopup>(*canvas, slingshotQueuePopupName);
    // The fill belongs to an image expected on the widget already, so it is looked up, not added
    // as the views are.
    if (Engine::SceneObject* bar = Widget(*canvas, slingshotBarImageName).Get())
        slingshotBarImage = bar->GetBehaviour<Engine::UiImage>();
    winScreen = AddView<WinScreen>(*canvas, winScreenName);
    upgradePopup = AddView<UpgradePopup>(*canvas, upgradePopupName);
    levelGroupPopup = AddView<LevelGroupPopup>(*canvas, levelGroupPopupName);
    specialUnitButton = AddView<SpecialUnitButton>(*canvas, specialUnitButtonName);
    coinPartilcesView = AddView<CoinPartilcesView>(*canvas, coinParticlesName);
    progressBar = AddView<ProgressBar>(*canvas, doorBarName);
    uiHelpPointer = AddView<UiHelpPointer>(*canvas, helpPointerName);
    screenHider = AddView<ScreenHider>(*canvas, screenHiderName);
    gdrpScreen = Widget(*canvas, gdrpScreenName);
    if (Engine::SceneObject* link = Widget(*canvas, privacyLinkName).Get())
        link->AddBehaviour<TextUrlLink>().url = privacyUrl;
    settingsScreen = AddView<SettingsScreen>(*canvas, settingsScreenName);
    debugWindowButton = Widget(*canvas, debugWindowButtonName);
    // The presence of DebugUi among the shared objects decides whether the button shows; without
    // it the widget is switched off but stays in the layout.
    if (Engine::SceneObject* button = debugWindowButton.Get())
        button->SetActive(Shared().Find<Engine::DebugUi>() != nullptr);
    // Effects keep the order of winFxNames, less the names not found, and PlayWinFx starts them in
    // that order.
    winFx.clear();
    for (const std::string& name : winFxNames)
        if (Engine::SceneObject* widget = Widget(*canvas, name).Get())
            winFx.emplace_back(&widget->AddBehaviour<UiBurstFx>());
    BindLabels(*canvas, coinLabelNames, coinLabels);
    BindLabels(*canvas, levelLabelNames, levelLabels);
}

// A label reference that gives null is passed over, so the remaining labels are still updated.
void CanvasView::SetCoinValue(int amount) {
    for (const auto& label : coinLabels)
        if (Engine::UiLabel* l = label.Get())
            l->SetText(std::to_string(amount));
}

void CanvasView::PlayWinFx() {
    for (const auto& fx : winFx)
        if (UiBurstFx* f = fx.Get())
            f->Play();
}

void CanvasView::SetLevelText(std::string_view text) {
    for (const auto& label : levelLabels)
        if (Engine::UiLabel* l = label.Get())
            l->SetText(std::string(text));
}

} // namespace Client
