#pragma once

#include "engine/ads/AdTypes.h"
#include "engine/platform/DebugUi.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <string>

namespace Ecs {
class World;
}

namespace Client {

class MoneyService;
struct LevelSaves;

/// The debug tools' window of a level scene: coins, the level's end, a jump to any level, the next
/// advertisement's outcome, the game's own fields of the snapshot live and the frame time. The
/// lobby's "debug_window_open" button opens it when the run has debug tools (--debug-ui); it is
/// drawn over the game in the window and never headless, where its actions stay callable.
class GameDebugWindow : public Engine::Behaviour, public Engine::DebugPanel {
public:
    /// What the window acts on; all of it lives at least as long as the level scene.
    struct Targets {
        Ecs::World* world = nullptr;
        MoneyService* money = nullptr;
        LevelSaves* levelSaves = nullptr;
    };

    void Init(const Targets& targets);

    /// Adds `amount` coins (fewer for a negative amount, down to none).
    void AddCoins(std::int32_t amount);
    /// Wins or loses the level being played, as the development keys F2 and F3 do; nothing in the lobby.
    void EndLevel(bool win);
    /// Makes the level `index` (counted from 0) the saved level and loads it.
    void JumpToLevel(std::int32_t index);
    /// The next load of `format` ends with `outcome`.
    void ForceNextAdOutcome(Engine::AdFormat format, Engine::AdOutcome outcome);
    /// The `game` member of a snapshot taken now, as indented JSON; empty without a running level.
    std::string GameFieldsText() const;

    void Start() override;
    void OnDestroy() override;

    std::string_view Title() const override { return "Debug"; }
    void Draw(Engine::DebugWidgets& widgets) override;
    void OnCloseRequested() override;

private:
    void DrawAdvertising(Engine::DebugWidgets& widgets);

    Targets _targets;
    int _coins = 1000;    ///< The amount the coin button adds.
    int _jumpLevel = 1;   ///< The level the jump button loads, shown from 1.
    int _adFormat = 1;    ///< Index into the formats offered: rewarded.
    int _adOutcome = 1;   ///< Index into the outcomes offered: no fill.
    std::string _scratch; ///< The text lines of the frame, reused.
};

} // namespace Client
