/*
 * Turns interface clicks into setting changes and writes the result back to the labels. The
 * settings service holds the state: Run negates the value read from it and ShowStates reads it
 * again, so no copy is kept here. Inject has to run before Init, since Init already uses both
 * services.
 */
#include "game/systems/ui/UiSoundSwitchSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiLabel.h"
#include "game/core/settings/PlayerSettings.h"
#include "game/views/CanvasView.h"

#include <string>

namespace Client {
namespace {

void SetLabel(const CanvasView& canvas, std::string_view widget, const char* text) {
    Engine::UiCanvas* ui = canvas.Canvas();
    // A missing canvas, widget or label ends quietly here, so a layout without the switches still
    // runs.
    Engine::UiElement* element = ui ? ui->Find(widget) : nullptr;
    if (Engine::UiLabel* label = element ? element->Object().GetBehaviourInChildren<Engine::UiLabel>(true) : nullptr)
        label->SetText(text);
}

} // namespace

void UiSoundSwitchSystem::Inject(const Ecs::Shared& shared) {
    _canvas = &shared.Get<CanvasView>();
    _settings = &shared.Get<SettingsService>();
}

void UiSoundSwitchSystem::Init(Ecs::Systems&) {
    ShowStates();
}

void UiSoundSwitchSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    bool changed = false;
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Engine::UiClickEvent>>()) {
        const std::string& widget = world.Get<Engine::UiClickEvent>(e).widgetName;
        if (widget == soundSwitch) {
            // The value is read anew for each click, so two clicks on one switch in the same run
            // cancel out: on, off, on.
            _settings->SetSound(!_settings->Settings().sound);
            changed = true;
        } else if (widget == musicSwitch) {
            _settings->SetMusic(!_settings->Settings().music);
            changed = true;
        }
    }
    if (changed)
        ShowStates();
}

void UiSoundSwitchSystem::ShowStates() {
    const PlayerSettings& s = _settings->Settings();
    SetLabel(*_canvas, soundSwitch, s.sound ? "SOUND: ON" : "SOUND: OFF");
    SetLabel(*_canvas, musicSwitch, s.music ? "MUSIC: ON" : "MUSIC: OFF");
}

} // namespace Client
