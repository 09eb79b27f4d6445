/*
 * Holds the tables of widgets that the game's code binds and checks a loaded layout against them.
 * CheckCanvasBindings goes first through the single names of the canvas, then its name lists, then
 * the widgets looked up anywhere on the interface. For a named screen it also walks the tree of
 * needs below it through CheckBelow, which calls itself for nested needs. Carries judges a single
 * widget, and the first fault found ends the whole check and is returned.
 */
#include "game/views/GameWidgets.h"

#include "engine/ui/UiLayoutLoader.h"
#include "game/views/CanvasView.h"

#include <fmt/format.h>

namespace Client {
namespace {

using Part = WidgetPart;
using Widget = Engine::UiLayout::Widget;
namespace W = Widgets;

// An entry without a part has to exist but may carry anything, since WidgetNeed defaults to Any.
// Entries are looked for below the win screen, not across the whole interface.
constexpr WidgetNeed kWinScreen[] = {
    {W::winReward},
    {W::winNext},
    {W::winState1},
    {W::winState2},
    {W::winUnitImage, Part::Image},
    {W::winUnitImageBg, Part::Image},
    {W::winBar, Part::Image},
    {W::winBarPercent, Part::Label},
    {W::winUnit, Part::Label},
};

// Shared by the three upgrade buttons. The tables hold spans into one another, so an inner table
// has to be defined before the table that refers to it.
constexpr WidgetNeed kUpgradeButton[] = {
    {W::slotMoney},
    {W::slotRewardedAd},
    {W::slotPrice, Part::LabelWithin},
};
// The three slots use the same names for their inner widgets, such as slot.max. These are told
// apart by searching below each slot, so every slot needs its own copy.
constexpr WidgetNeed kUnitsSlot[] = {
    {W::upgradeUnits, Part::Any, kUpgradeButton}, {W::slotMax}, {W::slotLevel, Part::LabelWithin}};
constexpr WidgetNeed kHpSlot[] = {
    {W::upgradeHp, Part::Any, kUpgradeButton}, {W::slotMax}, {W::slotLevel, Part::LabelWithin}};
constexpr WidgetNeed kDamageSlot[] = {
    {W::upgradeDamage, Part::Any, kUpgradeButton}, {W::slotMax}, {W::slotLevel, Part::LabelWithin}};
constexpr WidgetNeed kUpgradePopup[] = {
    {W::upgradeUnitsSlot, Part::Any, kUnitsSlot},
    {W::upgradeHpSlot, Part::Any, kHpSlot},
    {W::upgradeDamageSlot, Part::Any, kDamageSlot},
};

constexpr WidgetNeed kLevelGroupPopup[] = {
    {W::levelGroupCells, Part::Cells},
    {W::levelGroupIcon, Part::Image},
    {W::levelGroupNextIcon, Part::Image},
};

constexpr WidgetNeed kSpecialUnitButton[] = {
    {W::specialUnitIcon, Part::Image},
    {W::specialUnitPreview},
    {W::specialUnitActive},
    {W::specialUnitFx},
};

constexpr WidgetNeed kQueuePopup[] = {
    {W::queueSlots[0], Part::Image}, {W::queueSlots[1], Part::Image}, {W::queueSlots[2], Part::Image},
    {W::queueBarFill, Part::Image},  {W::queueTint1, Part::Image},    {W::queueTint2, Part::Image},
};

constexpr WidgetNeed kSettingsScreen[] = {{W::settingsClose}, {W::settingsPrivacy}};
constexpr WidgetNeed kScreenHider[] = {{W::tutorialClickArea}, {W::tutorialMasks}};
constexpr WidgetNeed kCoinLayer[] = {{W::coinsCoin, Part::Image}};

// The second column decides where a missing widget is reported: with a key the scene entry that
// gave the name is at fault, with an empty key the layout is. A new bound name field belongs here,
// or its widget goes unchecked by this table.
const CanvasWidget kCanvasWidgets[] = {
    {&CanvasView::lobbyScreenName, "lobbyScreen", "the lobby screen"},
    {&CanvasView::tapToStartLabelName, "tapToStartLabel", "the tap-to-start label"},
    {&CanvasView::gameScreenName, "gameScreen", "the game screen"},
    {&CanvasView::failScreenName, "failScreen", "the fail screen"},
    {&CanvasView::gameHelpPopupName, "gameHelpPopup", "the first-shot hint"},
    {&CanvasView::winScreenName, "winScreen", "the win screen (WinScreen)", Part::Any, kWinScreen},
    {&CanvasView::upgradePopupName, "upgradePopup", "the upgrade popup (UpgradePopup)", Part::Any,
     kUpgradePopup},
    {&CanvasView::levelGroupPopupName, "levelGroupPopup", "the level group popup (LevelGroupPopup)",
     Part::Any, kLevelGroupPopup},
    {&CanvasView::specialUnitButtonName, "specialUnitButton", "the special unit button (SpecialUnitButton)",
     Part::Any, kSpecialUnitButton},
    {&CanvasView::coinParticlesName, "coinParticles", "the coin layer (CoinPartilcesView)", Part::Any,
     kCoinLayer},
    {&CanvasView::doorBarName, "", "the door bar (ProgressBar)", Part::FilledImageWithin},
    {&CanvasView::helpPointerName, "", "the tutorials' hand (UiHelpPointer)"},
    {&CanvasView::screenHiderName, "", "the tutorials' overlay (ScreenHider)", Part::Any, kScreenHider},
    {&CanvasView::gdrpScreenName, "", "the consent screen"},
    {&CanvasView::settingsScreenName, "", "the settings screen (SettingsScreen)", Part::Any, kSettingsScreen},
    {&CanvasView::privacyLinkName, "", "the consent screen's privacy link"},
    {&CanvasView::debugWindowButtonName, "", "the debug window's button"},
    {&CanvasView::slingshotQueuePopupName, "", "the slingshot queue popup (SlingshotQueuePopup)", Part::Any,
     kQueuePopup},
    {&CanvasView::slingshotBarImageName, "", "the slingshot cooldown bar", Part::Image},
};

const CanvasWidgetList kCanvasWidgetLists[] = {
    {&CanvasView::winFxNames, "winFx", Part::Any},
    {&CanvasView::coinLabelNames, "coinLabels", Part::LabelWithin},
    {&CanvasView::levelLabelNames, "levelLabels", Part::LabelWithin},
};

// These are required even when the canvas leaves the name of their screen empty. Some, such as
// win.next and upgrade.units, are also needed below a particular screen; there the check asks for
// the right place, here only for presence.
constexpr WidgetNeed kInterfaceWidgets[] = {
    {W::lobbyStart},
    {W::lobbySettings},
    {W::failRestart},
    {W::gdrpAccept},
    {W::winNext},
    {W::settingsSound, Part::LabelWithin},
    {W::settingsMusic, Part::LabelWithin},
    {W::upgradeUnits},
    {W::upgradeHp},
    {W::upgradeDamage},
    {W::specialUnitPress},
    {W::winCoinIcon},
};

// Searches depth first, starting with the widget itself, and stops at the first hit. The member
// pointer lets one search serve both the label and the filled flag.
bool AnyWithin(const Widget& widget, bool Widget::*flag) {
    if (widget.*flag)
        return true;
    for (const Widget& child : widget.children)
        if (AnyWithin(child, flag))
            return true;
    return false;
}

/// The level group popup's cells: each cell's first three children are its special face, its
/// default face and its icon, all images.
bool HasCells(const Widget& widget) {
    // Without this test a list with no cells would pass, because the loop below would find nothing
    // wrong.
    if (widget.children.empty())
        return false;
    // One bad cell fails the whole list: three cells with 3, 4 and 2 children fail on the last.
    // Children after the third are not looked at.
    for (const Widget& cell : widget.children)
        if (cell.children.size() < 3 || !cell.children[0].image || !cell.children[1].image ||
            !cell.children[2].image)
            return false;
    return true;
}

/// What `widget` lacks of `part`, or empty when it carries it.
std::string_view Lacks(const Widget& widget, WidgetPart part) {
    // The result may be a view because it refers to string literals, which last as long as the
    // program.
    switch (part) {
    case WidgetPart::Image:
        return widget.image ? "" : "an image";
    case WidgetPart::Label:
        return widget.label ? "" : "a label";
    case WidgetPart::LabelWithin:
        return AnyWithin(widget, &Widget::label) ? "" : "a label on it or below it";
    case WidgetPart::FilledImageWithin:
        return AnyWithin(widget, &Widget::filled) ? "" : "a filling image on it or below it";
    case WidgetPart::Cells:
        return HasCells(widget) ? "" : "cells below it, each with images in its first three children";
    case WidgetPart::Any:
        break;
    }
    return "";
}

/// `found`, the widget called `name` `place`, exists and carries `part`; the layout's fault otherwise.
Engine::Status Carries(const Engine::UiLayout& layout, const Widget* found, std::string_view name,
                       WidgetPart part, std::string_view place, std::string_view use,
                       const std::string& where) {
    // Existence comes first because the part test dereferences the widget. A missing widget is
    // reported at `where`, the place it was expected; one lacking its part is reported at its own
    // path.
    if (!found)
        return Engine::Error{layout.file, where,
                             fmt::format("a widget \"{}\" {}, which {} binds", name, place, use), "none"};
    if (const std::string_view lacks = Lacks(*found, part); !lacks.empty())
        return Engine::Error{layout.file, found->path,
                             fmt::format("{} on the widget \"{}\", which {} binds", lacks, name, use),
                             "none"};
    return {};
}

/// Checks the widgets needed below `parent` (on the whole interface when null), recursively.
Engine::Status CheckBelow(const Engine::UiLayout& layout, const Widget* parent,
                          std::span<const WidgetNeed> needs, std::string_view use) {
    // For the upgrade popup this finds upgrade.unitsSlot below the popup, upgrade.units below that
    // slot, then slot.money below that button, before it moves on to slot.max. An empty table
    // passes at once, which ends the recursion.
    for (const WidgetNeed& need : needs) {
        const Widget* found =
            parent ? Engine::UiLayout::FindBelow(*parent, need.name) : layout.Find(need.name);
        const std::string place = parent ? fmt::format("below \"{}\"", parent->name) : "on the interface";
        if (Engine::Status status =
                Carries(layout, found, need.name, need.part, place, use, parent ? parent->path : "");
            !status)
            return status;
        // `found` cannot be null here, as Carries has already returned an error for that. This
        // matters because a null parent would widen the search to the whole interface.
        if (Engine::Status below = CheckBelow(layout, found, need.below, use); !below)
            return below;
    }
    return {};
}

} // namespace

// The three accessors return views of the static tables above, so callers may keep them for the
// whole run.
std::span<const CanvasWidget> CanvasWidgets() {
    return kCanvasWidgets;
}

std::span<const CanvasWidgetList> CanvasWidgetLists() {
    return kCanvasWidgetLists;
}

std::span<const WidgetNeed> InterfaceWidgets() {
    return kInterfaceWidgets;
}

Engine::Status CheckCanvasBindings(const CanvasView& view, const Engine::UiLayout& layout,
                                   const std::string& sceneFile, const std::string& entryPath) {
    // A name that the scene gives and the layout lacks is the scene's fault; anything else the layout's.
    auto named = [&](std::string_view key, const std::string& name, WidgetPart part,
                     std::string_view use) -> Engine::Status {
        const Widget* found = layout.Find(name);
        // For the key winScreen the fault is placed at entryPath/winScreen in the scene file. A
        // widget that exists but lacks its part goes on to Carries and is blamed on the layout,
        // even when the scene gave the name.
        if (!found && !key.empty())
            return Engine::Error{sceneFile, fmt::format("{}/{}", entryPath, key),
                                 fmt::format("the name of a widget of {}, for {}", layout.file, use),
                                 "\"" + name + "\""};
        return Carries(layout, found, name, part, "on the interface", use, "");
    };
    for (const CanvasWidget& bound : kCanvasWidgets) {
        const std::string& name = view.*bound.name;
        if (name.empty())
            continue; // a screen this canvas does without
        if (Engine::Status status = named(bound.key, name, bound.part, bound.use); !status)
            return status;
        // The widget is known to exist once `named` has passed, so this second lookup does not
        // hand CheckBelow the null that means the whole interface.
        if (Engine::Status below = CheckBelow(layout, layout.Find(name), bound.below, bound.use); !below)
            return below;
    }
    for (const CanvasWidgetList& list : kCanvasWidgetLists) {
        const std::vector<std::string>& names = view.*list.names;
        // The index becomes part of the key, so a fault in the second win effect is reported at
        // winFx/1. Empty names are not skipped here, unlike the single names above.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (Engine::Status status = named(fmt::format("{}/{}", list.key, i), names[i], list.part,
                                              fmt::format("CanvasView.{}", list.key));
                !status)
                return status;
    }
    // Comes last, so a widget also needed below a named screen is first reported with that screen
    // as its user.
    return CheckBelow(layout, nullptr, kInterfaceWidgets, "the game's code");
}

} // namespace Client
