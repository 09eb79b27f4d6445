#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/views/ViewsFwd.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace Engine {
class UiLabel;
}

namespace Client {

/// One upgrade of the popup: its level, and a button with a price face and a rewarded-video face,
/// or in place of the button the face of the maximum level. Bound below the slot's widget to the
/// button named by the popup and to "slot.level", "slot.max" and, inside the button, "slot.money",
/// "slot.price" and "slot.rv".
class UpgradePopupSlot : public Engine::Behaviour {
public:
    enum class ButtonState { Money = 0, MaxLevel = 1, RewardedAd = 2 };

    Engine::ObjectRef buttonObject;
    Engine::ObjectRef buttonMoneyState;
    Engine::ObjectRef buttonMaxLevelState;
    Engine::ObjectRef buttonRewardedAdState;
    Engine::Ref<Engine::UiLabel> moneyLabel;
    Engine::Ref<Engine::UiLabel> levelLabel;

    void Bind(std::string_view buttonName);
    void SetButtonState(ButtonState state);
    /// "LVL {0}".
    void SetLevelLabelValue(std::int32_t level);
    void SetMoneyLabelValue(std::int32_t value);
    /// The centre of the button (interface world space).
    glm::vec3 GetButtonPosition() const;
    /// The middle of the button's top edge (interface world space).
    glm::vec3 GetButtonTopPosition() const;

private:
    /// The point of the button at `fraction` of its rectangle, (0, 0) its lower left corner.
    glm::vec3 ButtonPoint(glm::vec2 fraction) const;
};

/// The lobby's upgrade popup: three slots in the order of the upgrade ids, each with its styled
/// button. Bound to the slot widgets "upgrade.unitsSlot", "upgrade.hpSlot" and "upgrade.damageSlot"
/// and their buttons "upgrade.units", "upgrade.hp" and "upgrade.damage".
class UpgradePopup : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<UIButtonStyle>> buttons;
    std::vector<Engine::Ref<UpgradePopupSlot>> slots;

    /// The widget name of the button of upgrade `id`, as its click event carries it.
    static std::string_view ButtonName(int id);

    void Bind();
    /// The slot of upgrade `id`; nullptr for an id the popup does not have.
    UpgradePopupSlot* GetSlot(int id) const;
};

} // namespace Client
