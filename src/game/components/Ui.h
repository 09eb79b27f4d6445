#pragma once

#include "ecs/Entity.h"
#include "engine/scene/Ref.h"
#include "game/core/config/PlayerLockItemConfig.h"
#include "game/views/ViewsFwd.h"

#include <cstdint>
#include <vector>

// Records of the heads-up display and its popups.
namespace Client::Components {

struct UiButton {
    Engine::Ref<UIButtonStyle> view;
    std::int32_t money = 0;  ///< The price.
    bool state = false;      ///< The enabled look last applied.
    bool needInit = true;    ///< Apply the look on the next run.
    bool checkMoney = false; ///< Enabled only while the coin balance covers money.
    bool checkRv = false;    ///< Enabled only while a rewarded video is ready.

    void Init(Engine::Ref<UIButtonStyle> style, std::int32_t price) {
        view = style;
        money = price;
    }
};

struct UiGameHelper {
    Engine::ObjectRef view; ///< The hint shown during play.
    std::int32_t state = 0;
    float time = 0;

    void Init(Engine::ObjectRef hint) { view = hint; }
};

struct UiProgressBar {
    std::int32_t cachedValue = -1; ///< Last value drawn.
};

/// The cooldown bar.
struct UiSlingshotCooldown {};

struct UiSlingshotQueuePopup {
    Engine::Ref<SlingshotQueuePopup> view;
    std::int32_t cachedQueueId = -1;
    bool cachedIsCharged = true;
    bool needInit = true;

    void Init(Engine::Ref<SlingshotQueuePopup> popup) { view = popup; }
};

/// Show the level-group progress popup.
struct UILevelGroupPopup {};

/// Show the upgrade popup.
struct UiUpgradeShowCmd {};

} // namespace Client::Components

namespace Client::Components::UpgradePopup {

struct UiUpgradePopup {
    struct Button {
        bool needShowRv = false;
        Ecs::Entity styleEntity; ///< Carries that slot's UiButton.
    };

    bool isInit = false;
    Engine::Ref<Client::UpgradePopup> view;
    bool usedRv = false;          ///< A rewarded video was used in this popup.
    std::int32_t rvButtonId = -1; ///< The slot offered for a rewarded video; -1 for none.
    std::vector<Button> buttons;
};

struct WaitRvFinish {
    std::int32_t idButton = 0; ///< The slot whose rewarded video is playing.
    void Init(std::int32_t slot) { idButton = slot; }
};

} // namespace Client::Components::UpgradePopup

namespace Client::Components::Ui::SpecialUnitButton {

/// Show the button.
struct Show {};
struct Button {
    const PlayerLockItemConfig* item = nullptr; ///< The unit offered.
};
/// Waiting for a click on the button.
struct WaitClick {};
/// Waiting for the rewarded video to finish.
struct WaitRv {};
/// The unit was earned (one frame).
struct GiveUnitEvent {};
/// Hide the button.
struct Hide {};
/// Refresh the button's visibility.
struct UpdateViewActive {};

} // namespace Client::Components::Ui::SpecialUnitButton
