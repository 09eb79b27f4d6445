#pragma once

#include "ecs/System.h"
#include "ecs/World.h"

namespace Engine {
class Random;
struct Time;
} // namespace Engine

namespace Client {

class AnalyticsService;
class AppLovin;
class CanvasView;
struct Config;
struct LevelSaves;
struct PlayerSaves;

namespace Components {
struct GameWin;
}

/// The victory sequence on the game entity: reports the win, offers an interstitial, opens the win
/// screen with a random reward (`Config::winReward`) and the experience bar, and on "win.next" flies the
/// reward to the coin counter and, once the coins have landed, asks for the next level.
class GameWinSystem : public Ecs::System {
public:
    static constexpr float kCoinsMinWait = 1.4f; ///< Seconds from "win.next" to the next level at least.
    static constexpr float kCoinsMaxWait = 3.0f; ///< ... and at most, whether or not every coin landed.

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void OpenWinScreen(Components::GameWin& win);
    bool NextClicked(Ecs::World& world) const;
    static bool CoinsInFlight(Ecs::World& world);

    Ecs::World* _world = nullptr;
    LevelSaves* _levelSaves = nullptr;
    PlayerSaves* _playerSaves = nullptr;
    const Config* _config = nullptr;
    AppLovin* _appLovin = nullptr;
    CanvasView* _canvas = nullptr;
    AnalyticsService* _analyticsService = nullptr;
    const Engine::Time* _time = nullptr;
    Engine::Random* _random = nullptr;
};

} // namespace Client
