/*
 * Runs the popup in four steps per pass: show, clicks, video result, hide. The state sits in the
 * popup component, where rvButtonId is the slot offered for a video (-1 for none), usedRv ends
 * such offers for the current showing, and buttons lists the style entities by upgrade id. After a
 * purchase attempt or an earned reward, UpdateButtons2 recomputes the slots from the upgrade
 * service and the coins. Hiding comes last, so clicks from the same pass are still handled.
 */
#include "game/systems/ui/UiUpgradePopupSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEvents.h"
#include "game/components/Game.h"
#include "game/core/PlayerUpgradeService.h"
#include "game/core/config/UpgradePopupConfig.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/MoneyService.h"
#include "game/services/AppLovin.h"
#include "game/views/CanvasView.h"
#include "game/views/UpgradePopup.h"

#include <algorithm>
#include <array>
#include <climits>
#include <limits>
#include <string_view>

namespace Client {

using namespace Components;
using namespace Components::UpgradePopup;

namespace {

// Upgrade ids run from 0 to kUpgrades - 1 and index the placements, the view's slots and the
// popup's buttons alike, so these orders must match.
constexpr int kUpgrades = 3;
/// The rewarded-video placement of each upgrade.
constexpr std::array<std::string_view, kUpgrades> _rvName{"get_units", "get_hp", "get_damage"};

// Gives the upgrade id of a slot's button, or -1 for another widget, which ClickRun then ignores.
int UpgradeOfWidget(std::string_view widget) {
    for (int id = 0; id < kUpgrades; ++id)
        if (widget == Client::UpgradePopup::ButtonName(id))
            return id;
    return -1;
}

} // namespace

void UiUpgradePopupSystem::Inject(const Ecs::Shared& shared) {
    _moneyService = &shared.Get<MoneyService>();
    _levelSaves = &shared.Get<LevelSaves>();
    _canvas = &shared.Get<CanvasView>();
    _appLovin = &shared.Get<AppLovin>();
    _upgradePopupConfig = &shared.Get<UpgradePopupConfig>();
    _playerUpgradeService = &shared.Get<PlayerUpgradeService>();
    _random = &shared.Get<Engine::Random>();
}

void UiUpgradePopupSystem::Run(Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    ShowRun();
    ClickRun();
    WaitRvFinishRun();
    HideRun();
}

void UiUpgradePopupSystem::ShowRun() {
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<UiUpgradeShowCmd>>()) {
        _world->Del<UiUpgradePopup>(e); // a second request starts the showing afresh
        UiUpgradePopup& popup = _world->Get<UiUpgradePopup>(e);
        popup.view = _canvas->upgradePopup;
        Client::UpgradePopup* view = popup.view.Get();
        if (view)
            view->Object().SetActive(true);
        popup.usedRv = false;
        if (view)
            for (const auto& style : view->buttons) {
                // The entities are added in the order of the view's styles, since the position in
                // popup.buttons later serves as the upgrade id.
                const Ecs::Entity button = _world->NewEntity();
                _world->Get<UiButton>(button).Init(style, 0);
                popup.buttons.push_back({false, button});
            }
        UpdateButtons2(popup);
        _world->Del<UiUpgradeShowCmd>(e);
    }
}

// The video slot is drawn at random among the unaffordable upgrades and then kept, so buying
// something does not move the offer. While there is none, each refresh tries again, as spending
// coins can put an upgrade out of reach.
void UiUpgradePopupSystem::UpdateButtons2(UiUpgradePopup& popup) {
    if (popup.rvButtonId == -1) {
        const std::vector<int> offers = GetUnactiveButtons();
        popup.rvButtonId = offers.empty() ? -1 : offers[std::size_t(_random->Range(0, int(offers.size())))];
    }
    // This comes after the draw so that a used video also cancels an offer drawn just above.
    if (popup.usedRv)
        popup.rvButtonId = -1;
    const Client::UpgradePopup* view = popup.view.Get();
    for (int id = 0; id < kUpgrades; ++id) {
        const std::int32_t level = _playerUpgradeService->GetLevelWithId(id);
        const std::int32_t cost = _playerUpgradeService->GetCostWithId(id);
        UpgradePopupSlot* slot = view ? view->GetSlot(id) : nullptr;
        UiUpgradePopup::Button* entry =
            std::size_t(id) < popup.buttons.size() ? &popup.buttons[std::size_t(id)] : nullptr;
        UiButton* button = entry && _world->IsAlive(entry->styleEntity)
                               ? &_world->Get<UiButton>(entry->styleEntity)
                               : nullptr;
        if (button) {
            // Both checks are cleared first and at most one is set below, so a button never checks
            // for coins and a video at once; maxed units keep both off.
            button->money = cost;
            button->checkMoney = false;
            button->checkRv = false;
        }
        // Levels are stored from 0 and shown from 1. The sum is made in 64 bits and capped, so the
        // largest level shows INT32_MAX instead of overflowing.
        if (slot)
            slot->SetLevelLabelValue(
                std::int32_t(std::min<std::int64_t>(std::int64_t(level) + 1, INT32_MAX)));
        if (id == PlayerUpgradeService::unitsId && IsUnitsAtMax()) {
            if (slot)
                slot->SetButtonState(UpgradePopupSlot::ButtonState::MaxLevel);
            continue;
        }
        const bool rewarded = id == popup.rvButtonId;
        if (slot) {
            slot->SetButtonState(rewarded ? UpgradePopupSlot::ButtonState::RewardedAd
                                          : UpgradePopupSlot::ButtonState::Money);
            if (!rewarded)
                slot->SetMoneyLabelValue(cost);
        }
        if (button)
            (rewarded ? button->checkRv : button->checkMoney) = true;
        if (entry)
            entry->needShowRv = rewarded;
    }
}

bool UiUpgradePopupSystem::IsUnitsAtMax() {
    return _upgradePopupConfig->IsUnitsMaxLevel(
        _playerUpgradeService->GetLevelWithId(PlayerUpgradeService::unitsId));
}

std::vector<int> UiUpgradePopupSystem::GetUnactiveButtons() {
    std::vector<int> ids;
    for (int id = 0; id < kUpgrades; ++id) {
        if (id == PlayerUpgradeService::unitsId && IsUnitsAtMax())
            continue;
        // Only a cost above the coins counts: with 100 coins, an upgrade for 100 can be bought and
        // is left out, while one for 101 is listed.
        if (_playerUpgradeService->GetCostWithId(id) > _moneyService->Amount())
            ids.push_back(id);
    }
    return ids;
}

void UiUpgradePopupSystem::ClickRun() {
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<UiUpgradePopup>>())
        for (Ecs::Entity c : _world->Filter<Ecs::Inc<Engine::UiClickEvent>>()) {
            const int id = UpgradeOfWidget(_world->Get<Engine::UiClickEvent>(c).widgetName);
            // While a video is awaited, clicks on the slots are dropped, so no coins are spent and
            // no second video starts.
            if (id < 0 || _world->Has<WaitRvFinish>(e))
                continue;
            UiUpgradePopup& popup = _world->Get<UiUpgradePopup>(e);
            const bool rewarded =
                std::size_t(id) < popup.buttons.size() && popup.buttons[std::size_t(id)].needShowRv;
            if (rewarded) {
                _appLovin->ShowRewardedVideo(_rvName[std::size_t(id)],
                                             LevelSavesExtension::GetLevelForText(*_levelSaves));
                _world->Get<WaitRvFinish>(e).Init(id);
            } else {
                UpgradeWidthId(popup, false, id);
            }
        }
}

void UiUpgradePopupSystem::UpgradeWidthId(UiUpgradePopup& popup, bool forFree, int id) {
    if (id >= 0 && id < kUpgrades)
        UpgradeLevel(forFree, id);
    UpdateButtons2(popup);
}

// For a free upgrade the money service is not asked at all, since || stops at forFree; otherwise
// the level rises only if TakeIfIsSufices returns true. The level is a reference obtained from the
// service, so the increment changes it there, and the limit check prevents signed overflow.
void UiUpgradePopupSystem::UpgradeLevel(bool forFree, int id) {
    const std::int32_t cost = _playerUpgradeService->GetCostWithId(id);
    if (forFree || _moneyService->TakeIfIsSufices(cost)) {
        std::int32_t& level = _playerUpgradeService->GetLevelWithId(id);
        if (level < std::numeric_limits<std::int32_t>::max())
            ++level;
    }
}

void UiUpgradePopupSystem::WaitRvFinishRun() {
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<UiUpgradePopup, WaitRvFinish>>()) {
        if (!_appLovin->rewardedVideoFinished)
            continue;
        UiUpgradePopup& popup = _world->Get<UiUpgradePopup>(e);
        if (_appLovin->rewardedVideoRewardEarned) {
            UpgradeWidthId(popup, true, _world->Get<WaitRvFinish>(e).idButton);
            // The upgrade above already refreshed the slots with usedRv unset, so a second refresh
            // is needed to withdraw the video offer.
            popup.usedRv = true;
            UpdateButtons2(popup);
        }
        _world->Del<WaitRvFinish>(e);
    }
}

void UiUpgradePopupSystem::HideRun() {
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<UiUpgradePopup, Diactivate>>()) {
        UiUpgradePopup& popup = _world->Get<UiUpgradePopup>(e);
        if (Client::UpgradePopup* view = popup.view.Get())
            view->Object().SetActive(false);
        // The buttons go before the popup, because their list is held in the popup's component.
        for (const UiUpgradePopup::Button& button : popup.buttons)
            _world->DelEntity(button.styleEntity);
        _world->DelEntity(e);
    }
}

} // namespace Client
