#pragma once

#include "ecs/System.h"
#include "ecs/World.h"
#include "game/components/Ui.h"

#include <vector>

namespace Engine {
class Random;
}

namespace Client {

class AppLovin;
class CanvasView;
class MoneyService;
class PlayerUpgradeService;
struct LevelSaves;
struct UpgradePopupConfig;

/// The lobby's upgrade popup: shows it on request, buys an upgrade for coins on a slot's click or,
/// for the one slot offered that way, starts a rewarded video and raises the level for free when
/// the reward comes; hides it, with its buttons, on Diactivate.
class UiUpgradePopupSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void ShowRun();
    void ClickRun();
    void WaitRvFinishRun();
    void HideRun();
    void UpdateButtons2(Components::UpgradePopup::UiUpgradePopup& popup);
    std::vector<int> GetUnactiveButtons();
    void UpgradeWidthId(Components::UpgradePopup::UiUpgradePopup& popup, bool forFree, int id);
    void UpgradeLevel(bool forFree, int id);
    bool IsUnitsAtMax();

    Ecs::World* _world = nullptr;
    MoneyService* _moneyService = nullptr;
    LevelSaves* _levelSaves = nullptr;
    CanvasView* _canvas = nullptr;
    AppLovin* _appLovin = nullptr;
    const UpgradePopupConfig* _upgradePopupConfig = nullptr;
    PlayerUpgradeService* _playerUpgradeService = nullptr;
    Engine::Random* _random = nullptr;
};

} // namespace Client
