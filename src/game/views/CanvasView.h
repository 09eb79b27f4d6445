#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/views/ViewsFwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class UiCanvas;
class UiImage;
class UiLabel;
} // namespace Engine

namespace Client {

/// The root of the level's screens and widgets. It builds its interface layout when it wakes and
/// binds its references to the layout's widgets by their names (the names below are set by content).
class CanvasView : public Engine::Behaviour {
public:
    std::string layout; ///< The interface layout, content/ui/<layout>.json; empty for a view bound by code.
    std::string lobbyScreenName; ///< Widget names of the references below.
    std::string tapToStartLabelName;
    std::string gameScreenName;
    std::string failScreenName;
    std::string gameHelpPopupName;
    std::string winScreenName;
    std::string upgradePopupName;
    std::string levelGroupPopupName;
    std::string specialUnitButtonName;
    std::string coinParticlesName; ///< The layer the reward coins fly in.
    std::string doorBarName = "game.doorBar";
    std::string helpPointerName = "tutorial.hand";
    std::string screenHiderName = "tutorial.hider";
    std::string gdrpScreenName = "gdrp";
    std::string settingsScreenName = "settings";
    std::string privacyLinkName = "gdrp.privacy";
    std::string privacyUrl; ///< Opened by the consent screen's privacy link; from the advertising settings.
    std::string debugWindowButtonName = "debug_window_open"; ///< Shown only in runs with debug tools.
    std::string slingshotQueuePopupName = "game.queue";
    std::string slingshotBarImageName = "game.queue.ring";
    std::vector<std::string> winFxNames;
    std::vector<std::string> coinLabelNames;
    std::vector<std::string> levelLabelNames;

    Engine::ObjectRef lobbyScreen;
    Engine::ObjectRef tapToStartLabel; ///< The lobby's tap-to-start label.
    Engine::ObjectRef gameScreen;
    Engine::ObjectRef failScreen;
    Engine::ObjectRef gameHelpPopup; ///< The first-shot hint.
    Engine::Ref<SlingshotQueuePopup> slingshotQueuePopup;
    Engine::Ref<Engine::UiImage> slingshotBarImage; ///< The fill of the slingshot cooldown bar.
    Engine::Ref<WinScreen> winScreen;
    Engine::Ref<UpgradePopup> upgradePopup;
    Engine::Ref<LevelGroupPopup> levelGroupPopup;
    Engine::Ref<SpecialUnitButton> specialUnitButton;
    Engine::Ref<CoinPartilcesView> coinPartilcesView; ///< The coin flight, on the interface it flies over.
    std::vector<Engine::Ref<UiBurstFx>> winFx;
    Engine::Ref<ProgressBar> progressBar;     ///< The door's health bar.
    Engine::Ref<UiHelpPointer> uiHelpPointer; ///< The tutorials' pointing hand.
    Engine::Ref<ScreenHider> screenHider;     ///< The tutorials' darkening overlay.
    Engine::ObjectRef gdrpScreen;             ///< The consent screen.
    Engine::ObjectRef debugWindowButton;      ///< Opens the debug window; shown only with debug tools.
    Engine::Ref<SettingsScreen> settingsScreen;
    std::vector<Engine::Ref<Engine::UiLabel>> coinLabels;
    std::vector<Engine::Ref<Engine::UiLabel>> levelLabels;

    void Awake() override;

    /// The canvas of the layout, or nullptr when it could not be built.
    Engine::UiCanvas* Canvas() const { return _canvas.Get(); }
    /// Writes `amount` as a plain number into every coin label.
    void SetCoinValue(int amount);
    /// Writes `text` into every level label.
    void SetLevelText(std::string_view text);
    /// Starts every win effect, in order.
    void PlayWinFx();

private:
    Engine::Ref<Engine::UiCanvas> _canvas;
};

} // namespace Client
