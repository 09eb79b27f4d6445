/*
 * Shows the reward, the unlock picture and the progress bar of the win screen through references
 * that Bind collects from the layout; until then the setters find nothing to write to. BarProcess
 * moves the bar by calling SetProgressBarAmount once a frame, and the text cache spares the label
 * a rewrite while the rounded percentage stays the same. OnEnable empties that cache, so the first
 * amount after the screen is shown is written even if it equals the last one.
 */
#include "game/views/WinScreen.h"

#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "game/views/GameWidgets.h"
#include "game/views/WidgetBinding.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Client {
namespace {
constexpr const char* kView = "WinScreen";
constexpr float kBarSeconds = 1.5f;
} // namespace

void ProgressBarTextCache::SetAmount(float amount) {
    const auto percent =
        std::int32_t(std::nearbyint(amount * 100.0f)); // the default rounding: halves to even
    // Compared before _value is overwritten. The -1 left by ResetValue differs from every
    // percentage from 0 to 100. As for the rounding, 0.125 gives 12.5 and so 12, while 0.375 gives
    // 37.5 and so 38.
    _needApplyChanges = percent != _value;
    _value = percent;
}

void WinScreen::Bind() {
    using namespace WidgetBinding;
    const Engine::SceneObject& root = Object();
    rewardsLabel.clear();
    rewardsPoint.clear();
    if (Engine::SceneObject* reward = Find(root, Widgets::winReward, kView)) {
        // Kept even when the reward has no label, so the two lists can differ in length.
        rewardsPoint.emplace_back(reward);
        if (auto* label = reward->GetBehaviourInChildren<Engine::UiLabel>(true))
            rewardsLabel.emplace_back(label);
    }
    buttonObject = Find(root, Widgets::winNext, kView);
    state1 = Find(root, Widgets::winState1, kView);
    state2 = Find(root, Widgets::winState2, kView);
    _bar1Image = Get<Engine::UiImage>(root, Widgets::winUnitImage, kView);
    _bar1BgImage = Get<Engine::UiImage>(root, Widgets::winUnitImageBg, kView);
    _bar2Image = Get<Engine::UiImage>(root, Widgets::winBar, kView);
    _barPercentLabel = Get<Engine::UiLabel>(root, Widgets::winBarPercent, kView);
    _unitLabel = Get<Engine::UiLabel>(root, Widgets::winUnit, kView);
}

void WinScreen::OnEnable() {
    _progressBarTextCache.ResetValue();
}

void WinScreen::SetRewardText(std::string_view text) {
    for (const auto& label : rewardsLabel)
        if (Engine::UiLabel* l = label.Get())
            l->SetText(std::string(text));
}

void WinScreen::SetState(int id) {
    // An id other than 0 and 1 hides both.
    WidgetBinding::SetActive(state1.Get(), id == 0);
    WidgetBinding::SetActive(state2.Get(), id == 1);
}

Engine::ObjectRef WinScreen::GetRewardPoint(std::size_t id) const {
    return id < rewardsPoint.size() ? rewardsPoint[id] : Engine::ObjectRef{};
}

void WinScreen::SetUnitSprite(const std::string& sprite) {
    if (Engine::UiImage* image = _bar1Image.Get())
        image->sprite = sprite;
}

void WinScreen::SetUnitSpriteBackground(const std::string& sprite) {
    if (Engine::UiImage* image = _bar1BgImage.Get())
        image->sprite = sprite;
}

void WinScreen::SetUnitLabelText(const std::string& text) {
    if (Engine::UiLabel* label = _unitLabel.Get())
        label->SetText(text);
}

void WinScreen::SetProgressBarAmount(float value) {
    // Clamped first so that fill and text agree: 1.2 fills the bar and reads 100%.
    value = std::clamp(value, 0.0f, 1.0f);
    for (const auto* bar : {&_bar1Image, &_bar1BgImage, &_bar2Image})
        if (Engine::UiImage* image = bar->Get())
            image->SetFillAmount(value);
    _progressBarTextCache.ResetApplyChanges();
    _progressBarTextCache.SetAmount(value);
    if (_progressBarTextCache.needApplyChanges())
        if (Engine::UiLabel* label = _barPercentLabel.Get())
            label->SetText(fmt::format("{}%", _progressBarTextCache.value()));
}

Engine::Routine WinScreen::BarProcess(float startValue, float endValue) {
    float t = 0;
    while (true) {
        // A share of the whole duration, not seconds: a frame of 0.15 s adds 0.1. The current
        // frame counts too, so the first amount set is normally already past startValue.
        t += Shared().Get<Engine::Time>().deltaTime / kBarSeconds;
        // From 0.2 to 0.6, t = 0.5 sets 0.4. The cap keeps a long last frame from overshooting
        // endValue.
        SetProgressBarAmount(startValue + (endValue - startValue) * std::min(t, 1.0f));
        // Tested after the bar is set, so the final amount is shown before the routine ends.
        if (t >= 1)
            break;
        co_await Engine::NextFrame();
    }
}

} // namespace Client
