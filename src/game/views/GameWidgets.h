#pragma once

#include "engine/core/Result.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class UiLayout;
}

namespace Client {

class CanvasView;

/// The names of the widgets that the game's code binds or listens for. The code uses these
/// constants, and the interface check below requires every one of them, so a layout that lacks one
/// is refused when content loads instead of leaving a screen or a button dead.
namespace Widgets {
inline constexpr std::string_view lobbyStart = "lobby.start";
inline constexpr std::string_view lobbySettings = "lobby.settings";
inline constexpr std::string_view debugWindowOpen = "debug_window_open";
inline constexpr std::string_view failRestart = "fail.restart";
inline constexpr std::string_view gdrpAccept = "gdrp.accept";
inline constexpr std::string_view settingsSound = "settings.sound";
inline constexpr std::string_view settingsMusic = "settings.music";
inline constexpr std::string_view settingsClose = "settings.close";
inline constexpr std::string_view settingsPrivacy = "settings.privacy";
inline constexpr std::string_view specialUnitPress = "spec_unit_btn";
inline constexpr std::string_view specialUnitIcon = "specUnit.icon";
inline constexpr std::string_view specialUnitPreview = "specUnit.preview";
inline constexpr std::string_view specialUnitActive = "specUnit.active";
inline constexpr std::string_view specialUnitFx = "specUnit.fx";
inline constexpr std::string_view winNext = "win.next";
inline constexpr std::string_view winReward = "win.reward";
inline constexpr std::string_view winState1 = "win.state1";
inline constexpr std::string_view winState2 = "win.state2";
inline constexpr std::string_view winUnitImage = "win.unitImage";
inline constexpr std::string_view winUnitImageBg = "win.unitImageBg";
inline constexpr std::string_view winBar = "win.bar";
inline constexpr std::string_view winBarPercent = "win.barPercent";
inline constexpr std::string_view winUnit = "win.unit";
inline constexpr std::string_view winCoinIcon = "win.coinIcon";
inline constexpr std::string_view upgradeUnits = "upgrade.units";
inline constexpr std::string_view upgradeHp = "upgrade.hp";
inline constexpr std::string_view upgradeDamage = "upgrade.damage";
inline constexpr std::string_view upgradeUnitsSlot = "upgrade.unitsSlot";
inline constexpr std::string_view upgradeHpSlot = "upgrade.hpSlot";
inline constexpr std::string_view upgradeDamageSlot = "upgrade.damageSlot";
inline constexpr std::string_view slotMax = "slot.max";
inline constexpr std::string_view slotLevel = "slot.level";
inline constexpr std::string_view slotMoney = "slot.money";
inline constexpr std::string_view slotRewardedAd = "slot.rv";
inline constexpr std::string_view slotPrice = "slot.price";
inline constexpr std::string_view levelGroupCells = "levelGroup.cells";
inline constexpr std::string_view levelGroupIcon = "levelGroup.icon";
inline constexpr std::string_view levelGroupNextIcon = "levelGroup.nextIcon";
inline constexpr std::string_view queueSlots[] = {"queue.slot0", "queue.slot1", "queue.slot2"};
inline constexpr std::string_view queueBarFill = "queue.barFill";
inline constexpr std::string_view queueTint1 = "queue.tint1";
inline constexpr std::string_view queueTint2 = "queue.tint2";
inline constexpr std::string_view tutorialClickArea = "tutorial.clickArea";
inline constexpr std::string_view tutorialMasks = "tutorial.masks";
inline constexpr std::string_view coinsCoin = "coins.coin";
} // namespace Widgets

/// What the code needs a bound widget to carry.
enum class WidgetPart {
    Any,               ///< Only the widget.
    Image,             ///< An image on the widget itself.
    Label,             ///< A label on the widget itself.
    LabelWithin,       ///< A label on the widget or on one below it.
    FilledImageWithin, ///< A filling image on the widget or on one below it.
    Cells, ///< At least one child, each with an image in its first three children (two faces, an icon).
};

/// A widget that the code looks for by name below another (or on the whole interface), what it
/// must carry, and the widgets looked for below it.
struct WidgetNeed {
    std::string_view name;
    WidgetPart part = WidgetPart::Any;
    std::span<const WidgetNeed> below = {};
};

/// A widget that CanvasView binds through one of its name fields, with the widgets that the view
/// put on it binds below it. `key` is the field's member in a scene's CanvasView entry, or empty
/// for a name the code sets.
struct CanvasWidget {
    std::string CanvasView::*name;
    std::string_view key;
    std::string_view use; ///< What binds it, for messages ("the win screen").
    WidgetPart part = WidgetPart::Any;
    std::span<const WidgetNeed> below = {};
};

/// Every widget that CanvasView binds through its single name fields, with what binds below them.
std::span<const CanvasWidget> CanvasWidgets();
/// CanvasView's lists of names (winFx, coinLabels, levelLabels): the field, its scene member and
/// what each named widget must carry.
struct CanvasWidgetList {
    std::vector<std::string> CanvasView::*names;
    std::string_view key;
    WidgetPart part;
};
std::span<const CanvasWidgetList> CanvasWidgetLists();
/// The widgets that systems listen for or look up anywhere on the interface.
std::span<const WidgetNeed> InterfaceWidgets();

/// Checks `view`'s names and every widget the code binds against `layout` as the canvas binds
/// them; names the first one missing or lacking its part. A fault of a name that the scene gives is
/// reported in `sceneFile` at `entryPath`/<member>; one of a name the code gives in the layout file.
Engine::Status CheckCanvasBindings(const CanvasView& view, const Engine::UiLayout& layout,
                                   const std::string& sceneFile, const std::string& entryPath);

} // namespace Client
