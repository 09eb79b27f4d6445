/*
 * Steps the Game record made in Init through lobby, play and fail, with one handler call per
 * frame. Inside a state, subState 0 means set up and higher values mean running; -1 marks the
 * state as left, so the handler's tail tears its pieces down in the same call and the next Run
 * starts the new state at 0. The handlers work mostly by creating entities with command or UI
 * records and keeping their handles in Game for the teardown. A win parks the state at None and
 * puts GameWin on the same entity, where GameWinSystem picks it up; a fail ends in a request to
 * reload the level.
 */
#include "game/systems/game/GameSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/analytics/EventReporter.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiEvents.h"
#include "game/components/Game.h"
#include "game/components/Gdrp.h"
#include "game/components/Ui.h"
#include "game/components/WavePoint.h"
#include "game/core/AnalyticsService.h"
#include "game/core/GameService.h"
#include "game/core/config/Config.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/UpgradeSaves.h"
#include "game/services/AppLovin.h"
#include "game/views/CanvasView.h"
#include "game/views/GameWidgets.h"
#include "game/views/SceneData.h"

namespace Client {

using namespace Components;

namespace {

// A reference whose object is missing or gone is skipped silently, so callers need no check of
// their own.
void SetActive(const Engine::ObjectRef& object, bool active) {
    if (Engine::SceneObject* o = object.Get())
        o->SetActive(active);
}

} // namespace

// Keeps addresses, not copies: the shared objects must outlive this system.
void GameSystem::Inject(const Ecs::Shared& shared) {
    _sceneData = &shared.Get<SceneData>();
    _gameService = &shared.Get<GameService>();
    _canvasView = &shared.Get<CanvasView>();
    _levelSaves = &shared.Get<LevelSaves>();
    _upgradeSaves = &shared.Get<UpgradeSaves>();
    _config = &shared.Get<Config>();
    _appLovin = &shared.Get<AppLovin>();
    _analyticsService = &shared.Get<AnalyticsService>();
    _reporter = &shared.Get<Engine::EventReporter>();
    _input = &shared.Get<Engine::Input>();
    _time = &shared.Get<Engine::Time>();
    _scenes = &shared.Get<Engine::SceneManager>();
}

// World::Get adds the record when the entity has none, so this creates the Game that the filter in
// Run finds.
void GameSystem::Init(Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    _world->Get<Game>(_world->NewEntity());
}

void GameSystem::Run(Ecs::Systems&) {
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<Game>>()) {
        Game& game = _world->Get<Game>(e);
        game.stateTime += _time->deltaTime;
        // -1 survives from the frame in which the state changed. Turning it to 0 here, before the
        // switch, is what makes the new state's handler run its set-up.
        if (game.subState == -1)
            game.subState = 0;
        switch (game.state) {
        case Game::State::Lobby:
            Lobby(game);
            break;
        case Game::State::Game:
            Play(e, game);
            break;
        case Game::State::Fail:
            Fail(game);
            break;
        case Game::State::None: // the win sequence runs on GameWin
            break;
        }
    }
    // Outside play the debug window's win and fail mean nothing.
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<DebugLevelEndCmd>>())
        _world->DelEntity(e);
}

void GameSystem::Lobby(Game& game) {
    if (game.subState == 0) {
        BannerShow();
        TapToStartTutorialCreate();
        // Must come before the tutorial call below, which is told whether the popup was really
        // offered; NullEntity means it was not.
        game.upgradePopupEntity = UpgradePopupShow();
        SpecialUnitButtonTutorialCreate(game.upgradePopupEntity != Ecs::NullEntity);
        NewEntityWith(GdrpCheckShowCmd{});
        AnalyticsLevelStart();
        // The clock starts in the lobby, so the durations reported for a win or a fail include the
        // time spent there.
        game.startTime = float(_time->time);
        game.specialUnitButtonEntity = SpecialUnitButtonShow();
        SetActive(_canvasView->lobbyScreen, true);
        SlingshotHide();
        NewEntityWith(UILevelGroupPopup{});
        InitUi();
        game.subState = 1;
    } else if (game.subState == 1) {
        // Play starts on the press, not on the completed click. The state changes once, even if
        // several presses arrived in this frame.
        for (Ecs::Entity e : _world->Filter<Ecs::Inc<Engine::UiPointerDownEvent>>())
            if (_world->Get<Engine::UiPointerDownEvent>(e).widgetName == Widgets::lobbyStart) {
                game.SetState(Game::State::Game);
                break;
            }
    }
    // Reached in the same call as the press above. Both handles can be NullEntity when the level
    // offered no popup or button, hence the checks before a record is added to them.
    if (game.subState == -1) {
        SetActive(_canvasView->lobbyScreen, false);
        if (_world->IsAlive(game.upgradePopupEntity))
            _world->Get<Diactivate>(game.upgradePopupEntity);
        if (_world->IsAlive(game.specialUnitButtonEntity))
            _world->Get<Ui::SpecialUnitButton::Hide>(game.specialUnitButtonEntity);
    }
}

void GameSystem::Play(Ecs::Entity gameEntity, Game& game) {
    if (game.subState == 0) {
        SlingshotShow();
        game.slingshotEntity = SlingshotCreate();
        // Shares the slingshot's entity and so disappears with it, while the queue popup below has
        // an entity of its own and is retired separately.
        _world->Get<UiSlingshotCooldown>(game.slingshotEntity);
        game.slingshotQueueEntity = _world->NewEntity();
        _world->Get<UiSlingshotQueuePopup>(game.slingshotQueueEntity).view = _canvasView->slingshotQueuePopup;
        WavePointsCreate();
        game.progressBarEntity = NewEntityWith(UiProgressBar{});
        _world->Get<UiGameHelper>(_world->NewEntity()).view = _canvasView->gameHelpPopup;
        SetActive(_canvasView->gameScreen, true);
        CreateDoor();
        game.subState = 1;
    }
    // Development shortcuts: F2 or the debug window's win, F3 or its fail.
    bool debugWin = _input->GetKeyDown("F2"), debugFail = _input->GetKeyDown("F3");
    // The conditional yields the variable itself, so each command raises its own flag and none
    // lowers a flag that a key has set.
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<DebugLevelEndCmd>>())
        (_world->Get<DebugLevelEndCmd>(e).win ? debugWin : debugFail) = true;
    if (debugWin) {
        game.SetState(Game::State::None);
        // GameWin has to sit on the entity that holds Game: GameWinSystem filters for both and
        // reads startTime from there.
        _world->Get<GameWin>(gameEntity);
    }
    if (debugFail)
        game.SetState(Game::State::Fail);
    if (!_world->Filter<Ecs::Inc<DoorDestroyEvent>>().Empty())
        game.SetState(Game::State::Fail);
    // Checked last: a frame in which the door falls and the last enemy dies is a win.
    if (!_world->Filter<Ecs::Inc<EnemyAllDeadEvent>>().Empty()) {
        game.SetState(Game::State::None);
        _world->Get<GameWin>(gameEntity);
    }
    // Runs after all the checks, so the play pieces are torn down once whichever ending was
    // chosen. The queue popup gets Diactivate instead of being deleted here.
    if (game.subState == -1) {
        NewEntityWith(WavePointDeleteAllCmd{});
        _world->DelEntity(game.slingshotEntity);
        _world->DelEntity(game.progressBarEntity);
        if (_world->IsAlive(game.slingshotQueueEntity))
            _world->Get<Diactivate>(game.slingshotQueueEntity);
        SetActive(_canvasView->gameScreen, false);
    }
}

void GameSystem::Fail(Game& game) {
    switch (game.subState) {
    case 0:
        // Step 0 lasts one frame, so the fail is reported once. Zeroing stateTime makes the
        // one-second pause below count from this moment; Run adds each frame's time to it.
        _analyticsService->LevelFinish(false, float(_time->time - game.startTime));
        game.subState = 5;
        game.stateTime = 0;
        break;
    case 5:
        if (game.stateTime > 1.0f) {
            // With frames of 0.4 s the timer reads 0.4, 0.8, then 1.2, so the third frame asks for
            // the interstitial and moves on.
            _appLovin->ShowInterstitialIfReady(LevelSavesExtension::GetLevelForText(*_levelSaves));
            SetActive(_canvasView->failScreen, true);
            game.subState = 10;
        }
        break;
    case 10:
        if (_appLovin->interstitialFinished) {
            SetActive(_canvasView->failScreen, true);
            game.subState = 20;
        }
        break;
    case 20:
        // Restart clicks count only in this step; those made while the interstitial was pending
        // are not looked at.
        for (Ecs::Entity e : _world->Filter<Ecs::Inc<Engine::UiClickEvent>>())
            if (_world->Get<Engine::UiClickEvent>(e).widgetName == Widgets::failRestart) {
                ReloadLevel();
                game.subState = 30;
            }
        break;
    default: // the reload replaces the level
        break;
    }
}

void GameSystem::AnalyticsLevelStart() {
    // Sends the saved level as it is, 0 for the first one, unlike the interstitial calls, which
    // pass the level number meant for text.
    _reporter->ReportEvent("level_start", {{"level_number", _levelSaves->level}});
}

} // namespace Client
