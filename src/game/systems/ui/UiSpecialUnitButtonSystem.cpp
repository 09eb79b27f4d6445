/*
 * Carries a unit offer through states kept as components on its entity: Show draws the unit and
 * adds WaitClick, a click either grants it or moves it on to WaitRv, and a finished video grants
 * it or returns it to WaitClick. The chosen item travels in the Button component until ApplyUnit
 * hands it to the game service. Run sets the world pointer before the steps, which all rely on it,
 * and hides last, so Hide wins over a showing in the same run.
 */
#include "game/systems/ui/UiSpecialUnitButtonSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEvents.h"
#include "game/components/Ui.h"
#include "game/core/GameService.h"
#include "game/core/config/SpecialUnitButtonConfig.h"
#include "game/core/save/LevelSaves.h"
#include "game/services/AppLovin.h"
#include "game/views/CanvasView.h"
#include "game/views/GameWidgets.h"
#include "game/views/SpecialUnitButton.h"
#include "game/views/WidgetBinding.h"

namespace Client {

using namespace Components::Ui::SpecialUnitButton;

namespace {
constexpr std::string_view kWidget = Widgets::specialUnitPress;
constexpr int kFreeLevel = 1; ///< The level index whose offer needs no video.
} // namespace

void UiSpecialUnitButtonSystem::Inject(const Ecs::Shared& shared) {
    _canvas = &shared.Get<CanvasView>();
    _config = &shared.Get<SpecialUnitButtonConfig>();
    _gameService = &shared.Get<GameService>();
    _appLovin = &shared.Get<AppLovin>();
    _levelSaves = &shared.Get<LevelSaves>();
    _random = &shared.Get<Engine::Random>();
}

void UiSpecialUnitButtonSystem::Run(Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    Show();
    UpdateActiveView();
    WaitClick();
    WaitRv();
    HideRun();
}

void UiSpecialUnitButtonSystem::Show() {
    // The component is spelled out in full because plain Show would name the member function
    // inside this class.
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<Components::Ui::SpecialUnitButton::Show>>()) {
        const int level = _levelSaves->level;
        // Levels count from 0, so the first level gets no offer and no error. The error text adds
        // 1, in 64 bits so that the sum cannot overflow: index 4 is reported as level 5.
        const SpecialUnitButtonConfig::Item* entry = level > 0 ? _config->GetItemWithLevel(level) : nullptr;
        if (level > 0 && (!entry || entry->availableItems.empty()))
            Engine::Log::Error("UiSpecialUnitButtonSystem: no special unit is listed for level {}",
                               std::int64_t(level) + 1);
        if (!entry || entry->availableItems.empty()) {
            _world->DelEntity(e);
            continue;
        }
        const auto& items = entry->availableItems;
        // The index relies on Range leaving out its upper bound: three items give 0, 1 or 2. Empty
        // lists were dropped above, so there is at least one item to draw.
        const PlayerLockItemConfig* item = items[std::size_t(_random->Range(0, int(items.size())))].get();
        _world->Get<Button>(e).item = item;
        _world->Get<Components::Ui::SpecialUnitButton::WaitClick>(e);
        _world->Get<UpdateViewActive>(e);
        if (SpecialUnitButton* view = _canvas->specialUnitButton.Get()) {
            WidgetBinding::SetActive(view->backgroundFxObject(), level != kFreeLevel);
            view->Object().SetActive(true);
            view->SetState(SpecialUnitButton::State::Preview);
            view->SetUnitSprite(item->slingshotQueueSprite);
            view->SetPreviewAdIconActive(level != kFreeLevel);
        }
        // Taking the request away keeps the next run from drawing another unit for the same offer.
        _world->Del<Components::Ui::SpecialUnitButton::Show>(e);
    }
}

// Switches the button back on if its object is found inactive while the offer is open; ApplyUnit
// ends this by removing UpdateViewActive.
void UiSpecialUnitButtonSystem::UpdateActiveView() {
    SpecialUnitButton* view = _canvas->specialUnitButton.Get();
    if (!view || _world->Filter<Ecs::Inc<Button, UpdateViewActive>>().Empty())
        return;
    if (!view->Object().ActiveSelf())
        view->Object().SetActive(true);
}

bool UiSpecialUnitButtonSystem::Clicked() const {
    for (Ecs::Entity c : _world->Filter<Ecs::Inc<Engine::UiClickEvent>>())
        if (_world->Get<Engine::UiClickEvent>(c).widgetName == kWidget)
            return true;
    return false;
}

void UiSpecialUnitButtonSystem::WaitClick() {
    if (!Clicked())
        return;
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<Button, Components::Ui::SpecialUnitButton::WaitClick>>()) {
        if (_levelSaves->level == kFreeLevel) {
            ApplyUnit(e);
            continue;
        }
        _appLovin->ShowRewardedVideo(kWidget, _levelSaves->level);
        // Leaving WaitClick stops further clicks from starting a second video while this one is
        // awaited.
        _world->Del<Components::Ui::SpecialUnitButton::WaitClick>(e);
        _world->Get<Components::Ui::SpecialUnitButton::WaitRv>(e);
    }
}

void UiSpecialUnitButtonSystem::WaitRv() {
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<Button, Components::Ui::SpecialUnitButton::WaitRv>>()) {
        if (!_appLovin->rewardedVideoFinished)
            continue;
        _world->Del<Components::Ui::SpecialUnitButton::WaitRv>(e);
        if (_appLovin->rewardedVideoRewardEarned) {
            ApplyUnit(e);
            const PlayerLockItemConfig* item = _world->Get<Button>(e).item;
            Engine::Log::Info("SpecialUnitButton.AddUnit(name={})", item ? item->textForWinScreen : "");
        } else {
            // Without a reward the offer stays and can be clicked again.
            _world->Get<Components::Ui::SpecialUnitButton::WaitClick>(e);
        }
    }
}

void UiSpecialUnitButtonSystem::ApplyUnit(Ecs::Entity entity) {
    if (SpecialUnitButton* view = _canvas->specialUnitButton.Get()) {
        view->Object().SetActive(true);
        view->SetState(SpecialUnitButton::State::Active);
    }
    _world->Del<UpdateViewActive>(entity);
    // The item is stored before the event entity is made, so whoever handles the event finds it in
    // the game service.
    _gameService->specialUnitButtonLockItem = _world->Get<Button>(entity).item;
    _world->Get<GiveUnitEvent>(_world->NewEntity());
}

void UiSpecialUnitButtonSystem::HideRun() {
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<Button, Hide>>()) {
        if (SpecialUnitButton* view = _canvas->specialUnitButton.Get())
            view->Object().SetActive(false);
        _world->DelEntity(e);
    }
}

} // namespace Client
