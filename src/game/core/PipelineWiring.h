#pragma once

#include "ecs/Systems.h"

#include <string_view>

namespace Engine {
class Audio;
class ContentLibrary;
class EventReporter;
class PhysicsWorld;
class Random;
class UiWorld;
class Input;
class RunControl;
class SceneManager;
struct Time;
} // namespace Engine

namespace Tavrine {
class PoolService;
class SaveUtility;
class TrailService;
} // namespace Tavrine

namespace Client {

class AnalyticsService;
class AppLovin;
class CanvasView;
class GameService;
class PlayerUpgradeService;
class SaveService;
class SceneData;
class SettingsService;
struct Config;
struct SoundMoments;

/// Every object the level pipeline's systems are handed, as the level scene's start-up hands them
/// over. A system that needs something new gets it by a field here and a line in
/// `InjectLevelObjects`.
struct LevelObjects {
    Engine::EventReporter* reporter = nullptr;
    Tavrine::PoolService* pools = nullptr;
    Tavrine::TrailService* trails = nullptr;
    SaveService* save = nullptr; ///< Handed over with each of its parts (money, upgrades, levels...).
    Tavrine::SaveUtility* saveUtility = nullptr;
    AppLovin* appLovin = nullptr;
    CanvasView* canvasView = nullptr; ///< Its canvas, when it has one, raises the pipeline's UI events.
    GameService* gameService = nullptr;
    AnalyticsService* analytics = nullptr;
    PlayerUpgradeService* playerUpgrades = nullptr;
    Config* config = nullptr; ///< Handed over with each section the systems ask for.
    SceneData* sceneData = nullptr;
    Engine::Time* time = nullptr;
    Engine::Random* random = nullptr;
    Engine::Input* input = nullptr;
    Engine::SceneManager* scenes = nullptr;
    Engine::Audio* audio = nullptr;
    SoundMoments* soundMoments = nullptr;
    SettingsService* settings = nullptr;
    Engine::ContentLibrary* library = nullptr;
    Engine::PhysicsWorld* physics = nullptr; ///< The level scene's.
    Engine::UiWorld* ui = nullptr;
};

/// Injects every object of `objects` that is set; one left null is not injected, and `Init` then
/// names it in each step that needed it.
void InjectLevelObjects(Ecs::Systems& systems, const LevelObjects& objects);

/// Initialises `systems`. A step left out is a broken game, not an optional extra: each one is
/// logged at error level under `owner` with the type it missed, the run fails at the end of the
/// frame, and the result is false.
bool InitOrFail(Ecs::Systems& systems, Engine::RunControl& run, std::string_view owner);

} // namespace Client
