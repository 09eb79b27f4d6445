/*
 * Wires the upgrade popup's widgets to slot and style behaviours and switches each slot between
 * its faces. UpgradePopup::Bind walks the name tables, adds an UpgradePopupSlot to each slot
 * widget it finds, lets it bind its own children, then adds a style to the button that the slot
 * found. The slot's setters work on the references stored this way and skip the empty ones.
 */
#include "game/views/UpgradePopup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiLabel.h"
#include "game/views/GameWidgets.h"
#include "game/views/UIButtonStyle.h"
#include "game/views/WidgetBinding.h"

#include <array>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <string>

namespace Client {
namespace {

constexpr const char* kView = "UpgradePopup";
// The index is the upgrade id. kSlotNames must keep the same order, since Bind pairs the two
// tables by index.
constexpr std::array<std::string_view, 3> kButtonNames{Widgets::upgradeUnits, Widgets::upgradeHp,
                                                       Widgets::upgradeDamage};
constexpr std::array<std::string_view, 3> kSlotNames{Widgets::upgradeUnitsSlot, Widgets::upgradeHpSlot,
                                                     Widgets::upgradeDamageSlot};

// Passes on the null of a failed Find, so the two calls can be nested.
Engine::UiLabel* LabelIn(Engine::SceneObject* widget) {
    return widget ? widget->GetBehaviourInChildren<Engine::UiLabel>(true) : nullptr;
}

} // namespace

void UpgradePopupSlot::Bind(std::string_view buttonName) {
    using namespace WidgetBinding;
    const Engine::SceneObject& root = Object();
    Engine::SceneObject* button = Find(root, buttonName, kView);
    buttonObject = button;
    buttonMaxLevelState = Find(root, Widgets::slotMax, kView);
    levelLabel = LabelIn(Find(root, Widgets::slotLevel, kView));
    // The rest is searched inside the button. The level label and the maximum face are bound by
    // now, so they work without it.
    if (!button)
        return;
    buttonMoneyState = Find(*button, Widgets::slotMoney, kView);
    buttonRewardedAdState = Find(*button, Widgets::slotRewardedAd, kView);
    moneyLabel = LabelIn(Find(*button, Widgets::slotPrice, kView));
}

void UpgradePopupSlot::SetButtonState(ButtonState state) {
    // Each call sets all the faces, so the result does not depend on the state before.
    WidgetBinding::SetActive(buttonMoneyState.Get(), state == ButtonState::Money);
    WidgetBinding::SetActive(buttonMaxLevelState.Get(), state == ButtonState::MaxLevel);
    WidgetBinding::SetActive(buttonRewardedAdState.Get(), state == ButtonState::RewardedAd);
    // At the maximum level the whole button goes, not just its faces.
    WidgetBinding::SetActive(buttonObject.Get(), state != ButtonState::MaxLevel);
}

void UpgradePopupSlot::SetLevelLabelValue(std::int32_t level) {
    if (Engine::UiLabel* label = levelLabel.Get())
        label->SetText(fmt::format("LVL {}", level));
}

void UpgradePopupSlot::SetMoneyLabelValue(std::int32_t value) {
    if (Engine::UiLabel* label = moneyLabel.Get())
        label->SetText(std::to_string(value));
}

glm::vec3 UpgradePopupSlot::GetButtonPosition() const {
    return ButtonPoint({0.5f, 0.5f});
}

glm::vec3 UpgradePopupSlot::GetButtonTopPosition() const {
    return ButtonPoint({0.5f, 1.0f});
}

// Without a button this falls back to the slot's own position, and without a UiElement on the
// button to the button's position, so callers get a usable point either way.
glm::vec3 UpgradePopupSlot::ButtonPoint(glm::vec2 fraction) const {
    const Engine::SceneObject* button = buttonObject.Get();
    if (!button)
        return Object().Position();
    const auto* element = button->GetBehaviour<Engine::UiElement>();
    if (!element)
        return button->Position();
    // Mixed per axis: in a rectangle from (-50, -20) to (50, 20), the fraction (0.5, 1) gives (0,
    // 20), the middle of the top edge.
    const glm::vec2 local = glm::mix(element->RectMin(), element->RectMax(), fraction);
    return button->TransformPoint({local, 0});
}

std::string_view UpgradePopup::ButtonName(int id) {
    // The sign is tested before the cast, as -1 would turn into a huge unsigned index.
    return id >= 0 && std::size_t(id) < kButtonNames.size() ? kButtonNames[std::size_t(id)]
                                                            : std::string_view();
}

void UpgradePopup::Bind() {
    buttons.clear();
    slots.clear();
    for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
        const std::string_view buttonName = kButtonNames[i];
        Engine::SceneObject* slot = WidgetBinding::Find(Object(), kSlotNames[i], kView);
        if (!slot) {
            // Empty references hold the place of a missing slot; without them the slot of id 1
            // would move to index 0 when the first is missing.
            buttons.emplace_back();
            slots.emplace_back();
            continue;
        }
        auto& view = slot->AddBehaviour<UpgradePopupSlot>();
        view.Bind(buttonName);
        slots.emplace_back(&view);
        Engine::SceneObject* button = view.buttonObject.Get();
        auto* style = button ? &button->AddBehaviour<UIButtonStyle>() : nullptr;
        if (style)
            style->Bind();
        buttons.emplace_back(style);
    }
}

UpgradePopupSlot* UpgradePopup::GetSlot(int id) const {
    // Also nullptr before Bind, while the list is empty, and for a slot whose widget was not
    // found.
    return id >= 0 && std::size_t(id) < slots.size() ? slots[std::size_t(id)].Get() : nullptr;
}

} // namespace Client
