#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class UiImage;
class UiLabel;
} // namespace Engine

namespace Client {

/// The percentage last written to a bar's label, so that the label is written only on change.
class ProgressBarTextCache {
public:
    /// Nothing shown: the next amount is always a change.
    void ResetValue() { _value = -1; }
    /// Keeps the percentage nearest to `amount` (0..1; halves to even) and whether it changed.
    void SetAmount(float amount);
    void ResetApplyChanges() { _needApplyChanges = false; }
    std::int32_t value() const { return _value; }
    bool needApplyChanges() const { return _needApplyChanges; }

private:
    std::int32_t _value = -1;
    bool _needApplyChanges = false;
};

/// The win screen: the reward, the next-level button, and the experience bar with the picture and
/// name of the item it unlocks. Bound to its layout's widgets by name ("win.next", "win.reward",
/// "win.bar", "win.barPercent", "win.unit", "win.unitImage", "win.unitImageBg", "win.state1",
/// "win.state2") below the screen's own widget.
class WinScreen : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::UiLabel>> rewardsLabel; ///< Every label that shows the reward.
    std::vector<Engine::ObjectRef> rewardsPoint;            ///< Entry 0: where the reward coins start.
    Engine::ObjectRef buttonObject;                         ///< The next-level button.
    Engine::ObjectRef state1; ///< Shown when the win gave no experience (everything is unlocked).
    Engine::ObjectRef state2; ///< Shown when the win gave experience.

    /// Binds the fields to the widgets below the screen's object.
    void Bind();
    void OnEnable() override;

    void SetRewardText(std::string_view text);
    /// 0 shows state1, 1 shows state2.
    void SetState(int id);
    Engine::ObjectRef GetRewardPoint(std::size_t id) const;
    void SetUnitSprite(const std::string& sprite);
    void SetUnitSpriteBackground(const std::string& sprite);
    void SetUnitLabelText(const std::string& text);
    /// Fills the bar to `value` (0..1) and writes its percentage when that changed.
    void SetProgressBarAmount(float value);
    /// Moves the bar from `startValue` to `endValue` in 1.5 s of game time, ending exactly at the end.
    Engine::Routine BarProcess(float startValue, float endValue);

    const ProgressBarTextCache& TextCache() const { return _progressBarTextCache; }

private:
    Engine::Ref<Engine::UiImage> _bar1Image;   ///< The unlock picture, filled as the bar grows.
    Engine::Ref<Engine::UiImage> _bar1BgImage; ///< The picture's background.
    Engine::Ref<Engine::UiImage> _bar2Image;   ///< The bar.
    Engine::Ref<Engine::UiLabel> _barPercentLabel;
    Engine::Ref<Engine::UiLabel> _unitLabel;
    ProgressBarTextCache _progressBarTextCache;
};

} // namespace Client
