/*
 * Switches the special unit button between its offer and granted faces and sets its icon. Bind
 * finds the parts and gives the glow object its burst effect; the other methods work on what it
 * found.
 */
#include "game/views/SpecialUnitButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "game/views/GameWidgets.h"
#include "game/views/UiBurstFx.h"
#include "game/views/WidgetBinding.h"

namespace Client {
namespace {
constexpr const char* kView = "SpecialUnitButton";
} // namespace

void SpecialUnitButton::Bind() {
    using namespace WidgetBinding;
    const Engine::SceneObject& root = Object();
    _unitIconImage = Get<Engine::UiImage>(root, Widgets::specialUnitIcon, kView);
    _previewState = Find(root, Widgets::specialUnitPreview, kView);
    _activeState = Find(root, Widgets::specialUnitActive, kView);
    if (Engine::SceneObject* fx = Find(root, Widgets::specialUnitFx, kView)) {
        // The effect is added by code, so each Bind adds one more and a single call is enough.
        auto& glow = fx->AddBehaviour<UiBurstFx>();
        glow.playOnEnable = true;
        _backgroundFx = &glow;
    }
}

// Gives nullptr before Bind and when the glow widget was not found.
Engine::SceneObject* SpecialUnitButton::backgroundFxObject() const {
    const UiBurstFx* fx = _backgroundFx.Get();
    return fx ? &fx->Object() : nullptr;
}

// Sets both faces each time, so one replaces the other.
void SpecialUnitButton::SetState(State state) {
    WidgetBinding::SetActive(_previewState.Get(), state == State::Preview);
    WidgetBinding::SetActive(_activeState.Get(), state == State::Active);
}

void SpecialUnitButton::SetUnitSprite(const std::string& sprite) {
    if (Engine::UiImage* image = _unitIconImage.Get())
        image->sprite = sprite;
}

void SpecialUnitButton::SetPreviewAdIconActive(bool active) {
    const Engine::SceneObject* preview = _previewState.Get();
    // The icon is known only by being the first child, so that order must stay. Hiding the offer
    // face hides it too.
    if (preview && !preview->Children().empty())
        preview->Children().front()->SetActive(active);
}

} // namespace Client
