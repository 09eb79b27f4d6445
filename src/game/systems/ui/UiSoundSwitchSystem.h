#pragma once

#include "ecs/System.h"
#include "game/views/GameWidgets.h"

#include <string_view>

namespace Client {

class CanvasView;
class SettingsService;

/// The sound and music switches: a click on "settings.sound" or "settings.music" turns that one
/// over (saved at once in the settings file), and each switch's label shows its state.
class UiSoundSwitchSystem : public Ecs::System {
public:
    static constexpr std::string_view soundSwitch = Widgets::settingsSound;
    static constexpr std::string_view musicSwitch = Widgets::settingsMusic;

    void Inject(const Ecs::Shared& shared) override;
    void Init(Ecs::Systems& systems) override;
    void Run(Ecs::Systems& systems) override;

private:
    void ShowStates();

    CanvasView* _canvas = nullptr;
    SettingsService* _settings = nullptr;
};

} // namespace Client
