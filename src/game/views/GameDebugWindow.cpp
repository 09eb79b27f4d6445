/*
 * Gives the debug tools a panel whose buttons call the same public actions that other code can
 * call directly. Start puts the panel on the debug interface and OnDestroy takes it off, while
 * Draw handles the input and runs the chosen action at once. Level actions go through command
 * entities made in the target world, and coin actions go to the money service. Actions whose
 * target or service is absent do nothing.
 */
#include "game/views/GameDebugWindow.h"

#include "ecs/World.h"
#include "engine/ads/AdsSdk.h"
#include "engine/automation/Snapshot.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Game.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/MoneyService.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Client {
namespace {

// Runs parallel to kFormatValues: the index chosen by label picks the value, so both arrays must
// keep the same order.
constexpr std::array<const char*, 3> kFormats = {"interstitial", "rewarded", "banner"};
constexpr std::array<Engine::AdFormat, 3> kFormatValues = {
    Engine::AdFormat::Interstitial, Engine::AdFormat::Rewarded, Engine::AdFormat::Banner};
// Parallel to kOutcomeValues in the same way, position for position.
constexpr std::array<const char*, 5> kOutcomes = {"fill", "no fill", "network error", "timeout",
                                                  "display failed"};
constexpr std::array<Engine::AdOutcome, 5> kOutcomeValues = {
    Engine::AdOutcome::Fill, Engine::AdOutcome::NoFill, Engine::AdOutcome::NetworkError,
    Engine::AdOutcome::Timeout, Engine::AdOutcome::DisplayFailed};

} // namespace

void GameDebugWindow::Init(const Targets& targets) {
    _targets = targets;
    // The field holds the level as the player reads it, counted from 1, so Draw subtracts 1 before
    // it calls JumpToLevel.
    if (_targets.levelSaves)
        _jumpLevel = LevelSavesExtension::GetLevelForText(*_targets.levelSaves);
}

void GameDebugWindow::Start() {
    if (Engine::DebugUi* ui = Shared().Find<Engine::DebugUi>())
        ui->AddPanel(*this);
}

void GameDebugWindow::OnDestroy() {
    if (Engine::DebugUi* ui = Shared().Find<Engine::DebugUi>())
        ui->RemovePanel(*this);
}

void GameDebugWindow::AddCoins(std::int32_t amount) {
    if (!_targets.money)
        return;
    // Taking is capped at the coins held: -500 with 300 in hand takes 300. The inner max raises
    // INT32_MIN to -INT32_MAX first, because negating INT32_MIN overflows a 32-bit integer.
    if (amount >= 0)
        _targets.money->Add(amount);
    else
        _targets.money->Take(std::min(-std::max(amount, -INT32_MAX), _targets.money->Amount()));
}

void GameDebugWindow::EndLevel(bool win) {
    if (_targets.world)
        _targets.world->Get<Components::DebugLevelEndCmd>(_targets.world->NewEntity()).win = win;
}

void GameDebugWindow::JumpToLevel(std::int32_t index) {
    if (!_targets.world || !_targets.levelSaves)
        return;
    // An entry of 0 in the window arrives as -1 and becomes level 0; an index past the end becomes
    // maxLevel. The save and the load command get the same clamped value, so they agree.
    const std::int32_t level = std::clamp(index, std::int32_t(0), LevelSavesExtension::maxLevel);
    _targets.levelSaves->level = level;
    _targets.world->Get<Components::LevelLoadCmd>(_targets.world->NewEntity()).id = level;
}

void GameDebugWindow::ForceNextAdOutcome(Engine::AdFormat format, Engine::AdOutcome outcome) {
    if (Engine::AdsSdk* sdk = Shared().Find<Engine::AdsSdk>())
        sdk->ForceNextOutcome(format, outcome);
}

std::string GameDebugWindow::GameFieldsText() const {
    const Engine::SnapshotSources* sources = Shared().Find<Engine::SnapshotSources>();
    // Either the snapshot sources or their game provider may be absent; both cases give an empty
    // text.
    Engine::SnapshotGameProvider* provider = sources ? sources->Game() : nullptr;
    if (!provider)
        return {};
    nlohmann::json game = nlohmann::json::object();
    provider->FillGame(game);
    return game.dump(2);
}

void GameDebugWindow::Draw(Engine::DebugWidgets& widgets) {
    const Engine::Time& time = Shared().Get<Engine::Time>();
    // The smoothed time is used once it is above zero, with the raw frame time as the stand-by. A
    // frame of 0.02 s reads as 20.00 ms and 50 frames a second, and a zero time shows 0 instead of
    // dividing by it.
    const float frame = time.smoothDeltaTime > 0 ? time.smoothDeltaTime : time.unscaledDeltaTime;
    _scratch = fmt::format("Frame time {:.2f} ms ({:.0f} frames a second)", frame * 1000,
                           frame > 0 ? 1 / frame : 0.f);
    widgets.Text(_scratch);
    if (widgets.Section("Coins")) {
        widgets.InputInt("coins", _coins);
        if (widgets.Button("Add coins"))
            AddCoins(_coins);
    }
    if (widgets.Section("Level")) {
        if (widgets.Button("Win"))
            EndLevel(true);
        widgets.SameLine();
        if (widgets.Button("Fail"))
            EndLevel(false);
        widgets.InputInt("level", _jumpLevel);
        if (widgets.Button("Jump to level"))
            JumpToLevel(_jumpLevel - 1);
    }
    DrawAdvertising(widgets);
    if (widgets.Section("Game (snapshot)"))
        widgets.Text(GameFieldsText());
}

void GameDebugWindow::DrawAdvertising(Engine::DebugWidgets& widgets) {
    if (!widgets.Section("Advertising"))
        return;
    widgets.Choice("format", _adFormat, kFormats);
    widgets.Choice("outcome", _adOutcome, kOutcomes);
    // Both indexes go straight into fixed arrays below, so they are held in range before the first
    // use.
    _adFormat = std::clamp(_adFormat, 0, int(kFormats.size()) - 1);
    _adOutcome = std::clamp(_adOutcome, 0, int(kOutcomes.size()) - 1);
    const Engine::AdFormat format = kFormatValues[std::size_t(_adFormat)];
    if (widgets.Button("Force the next load"))
        ForceNextAdOutcome(format, kOutcomeValues[std::size_t(_adOutcome)]);
    const Engine::AdsSdk* sdk = Shared().Find<Engine::AdsSdk>();
    // Asked after the button has acted, so the line can reflect a press made in this frame.
    // Without an SDK it reads as if nothing were forced.
    const std::optional<Engine::AdOutcome> forced = sdk ? sdk->ForcedOutcome(format) : std::nullopt;
    _scratch = forced ? fmt::format("next {} load: {}", kFormats[std::size_t(_adFormat)],
                                    Engine::OutcomeName(*forced))
                      : fmt::format("next {} load: as the settings say", kFormats[std::size_t(_adFormat)]);
    widgets.Text(_scratch);
}

void GameDebugWindow::OnCloseRequested() {
    // The panel is not taken off here; that stays with OnDestroy.
    Object().GetScene().Manager().Destroy(Object());
}

} // namespace Client
