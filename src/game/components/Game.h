#pragma once

#include "ecs/Entity.h"

#include <cstdint>

// Game flow and level records.
namespace Client::Components {

/// The phase of a level, on the single game entity.
struct Game {
    enum class State { Lobby = 0, Game = 1, Fail = 2, None = 3 };

    State state = State::Lobby;
    std::int32_t subState = 0; ///< Step within the phase; -1: the phase was entered this frame.
    float stateTime = 0;       ///< Seconds in the current phase.
    Ecs::Entity upgradePopupEntity;
    Ecs::Entity specialUnitButtonEntity; ///< The lobby's special unit offer, hidden when play starts.
    Ecs::Entity slingshotEntity;
    Ecs::Entity slingshotQueueEntity; ///< Carries UiSlingshotQueuePopup.
    Ecs::Entity progressBarEntity;    ///< Carries UiProgressBar.
    float startTime = 0;              ///< Engine clock when the lobby was entered.

    void SetState(State next) {
        state = next;
        subState = -1;
        stateTime = 0;
    }
};

/// The victory sequence, attached to the game entity on a win.
struct GameWin {
    std::int32_t state = 0;
    float time = 0;
    std::int32_t reward = 0; ///< Coins paid for the win.
};

/// Load the next level.
struct LevelNextCmd {};
/// Load the saved current level.
struct LevelLoadCurrentCmd {};
/// Load a level by number, counted from 0 over all level groups.
struct LevelLoadCmd {
    std::int32_t id = 0;
};

/// The debug window asks to win (or lose) the level being played; taken by the game state machine.
struct DebugLevelEndCmd {
    bool win = true;
};

/// Every enemy of every wave is dead.
struct EnemyAllDeadEvent {};
/// The door's health reached zero.
struct DoorDestroyEvent {};
/// Marks the door entity (which also carries Health).
struct Door {};
/// Asks the popup carried by this entity to close.
struct Diactivate {};

struct TapToStartTutorial {
    std::int32_t state = 0;
};

struct SpecialUnitButtonTutorial {
    std::int32_t state = 11;
};

} // namespace Client::Components
