/*
 * Steps the victory sequence as a state machine whose state and timer live in the GameWin
 * component, so the system itself holds no progress. Run takes at most one step per entity and
 * frame: report, pause, advert, win screen, wait for the press, wait for the coins, next level.
 * OpenWinScreen draws the reward and stores it in the component, and the later press pays that
 * stored amount. The last state has no case, so the sequence rests there after its one
 * LevelNextCmd.
 */
#include "game/systems/game/GameWinSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEvents.h"
#include "game/components/Coins.h"
#include "game/components/Game.h"
#include "game/core/AnalyticsService.h"
#include "game/core/config/Config.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/PlayerSaves.h"
#include "game/services/AppLovin.h"
#include "game/systems/EcsWorldExtension.h"
#include "game/views/CanvasView.h"
#include "game/views/GameWidgets.h"
#include "game/views/WinScreen.h"

#include <algorithm>
#include <string>

namespace Client {

using namespace Components;

void GameWinSystem::Inject(const Ecs::Shared& shared) {
    _levelSaves = &shared.Get<LevelSaves>();
    _playerSaves = &shared.Get<PlayerSaves>();
    _config = &shared.Get<Config>();
    _appLovin = &shared.Get<AppLovin>();
    _canvas = &shared.Get<CanvasView>();
    _analyticsService = &shared.Get<AnalyticsService>();
    _time = &shared.Get<Engine::Time>();
    _random = &shared.Get<Engine::Random>();
}

void GameWinSystem::Run(Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<Game, GameWin>>()) {
        GameWin& win = _world->Get<GameWin>(e);
        // The timer grows in each state, also in those that don't read it, so a step that leads
        // into a timed wait sets it back to zero first.
        win.time += _time->deltaTime;
        switch (win.state) {
        case 0:
            _analyticsService->LevelFinish(true, float(_time->time - _world->Get<Game>(e).startTime));
            win.time = 0;
            win.state = 5;
            break;
        case 5:
            if (win.time > 1) {
                _appLovin->ShowInterstitialIfReady(LevelSavesExtension::GetLevelForText(*_levelSaves));
                win.time = 0;
                win.state = 10;
            }
            break;
        case 10:
            // The time limit keeps an advert that was not shown, or doesn't report its end, from
            // holding back the win screen for more than about three seconds.
            if (win.time > 3 || _appLovin->interstitialFinished)
                win.state = 20;
            break;
        case 20:
            OpenWinScreen(win);
            win.state = 30;
            break;
        case 30:
            // One press pays once, however many clicks this frame carries.
            if (NextClicked(*_world)) {
                WinScreen* screen = _canvas->winScreen.Get();
                Engine::SceneObject* point = screen ? screen->GetRewardPoint(0).Get() : nullptr;
                // The button goes away with the press that pays, and state 40 no longer looks at
                // clicks.
                if (screen && screen->buttonObject)
                    screen->buttonObject->SetActive(false);
                EcsWorldExtension::AddCoinsParticle(*_world, win.reward,
                                                    point ? point->Position() : glm::vec3(0),
                                                    CoinsAddOfWorldCmd::Space::CameraCanvas);
                win.state = 40;
                win.time = 0;
            }
            break;
        // Coins that land after 0.9 seconds still wait until 1.4 has passed; coins still flying
        // after 3.0 no longer hold the level back.
        case 40:
            // The next level saves the balance: it waits for the coins that carry the reward.
            if ((win.time > kCoinsMinWait && !CoinsInFlight(*_world)) || win.time > kCoinsMaxWait) {
                _world->Get<LevelNextCmd>(_world->NewEntity());
                win.state = 50;
            }
            break;
        default:
            break;
        }
    }
}

void GameWinSystem::OpenWinScreen(GameWin& win) {
    // Drawn once and kept, so that the amount on the screen and the amount flown to the counter
    // are the same.
    win.reward = _config->winReward.Draw(*_random);
    WinScreen* screen = _canvas->winScreen.Get();
    if (screen) {
        screen->Object().SetActive(true);
        screen->SetRewardText(std::to_string(win.reward));
    }
    const PlayerExperienceConfig& experience = _config->playerExperience;
    // The experience is added before the return for a missing screen, so the player's progress
    // doesn't depend on the screen being there.
    const auto r = PlayerSavesExtension::AddPlayerExperience(*_playerSaves, experience, _levelSaves->level);
    _canvas->PlayWinFx();
    if (!screen)
        return;
    screen->SetState(r.isSuccess ? 1 : 0);
    if (!r.isSuccess)
        return;
    // The item id is used as an index only after isSuccess has been checked; the other outcome
    // leaves before this line.
    const PlayerLockItemConfig& item = *experience.lockItems[std::size_t(r.currentUnlockItemId)];
    screen->SetUnitSpriteBackground(item.spriteBackground);
    screen->SetUnitSprite(item.sprite);
    screen->SetUnitLabelText(item.textForWinScreen);
    // The bar takes fractions: experience going from 40 to 65 fills it from 0.40 to 0.65. The cast
    // comes before the division, so whole numbers don't lose their fraction.
    screen->StartRoutine(screen->BarProcess(float(r.startExperience) / 100, float(r.endExperience) / 100));
}

bool GameWinSystem::NextClicked(Ecs::World& world) const {
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Engine::UiClickEvent>>())
        if (world.Get<Engine::UiClickEvent>(e).widgetName == Widgets::winNext)
            return true;
    return false;
}

// Waiting commands count as well as moving coins, since a reward that is still a command has no
// coin to see yet and would otherwise pass for landed.
bool GameWinSystem::CoinsInFlight(Ecs::World& world) {
    return world.Count<CoinMoveComponent>() > 0 || world.Count<CoinsAddOfWorldCmd>() > 0;
}

} // namespace Client
