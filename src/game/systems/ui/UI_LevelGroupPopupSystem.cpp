/*
 * Fills the level-group popup from the saved level and the group configuration whenever a
 * UILevelGroupPopup request exists, then deletes the request. The level picks the current and next
 * group, the variant of their icons and the position among the cells. Each cell then gets a type,
 * a colour and an icon from its index compared with that position. Nothing is remembered between
 * draws, so a changed level shows only after a new request.
 */
#include "game/systems/ui/UI_LevelGroupPopupSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"
#include "game/components/Ui.h"
#include "game/core/save/LevelSaves.h"
#include "game/views/CanvasView.h"
#include "game/views/LevelGroupPopup.h"

#include <algorithm>

namespace Client {

using namespace Components;

namespace {

constexpr int kLevelsPerGroup = 9;

void ShowSprite(const Engine::Ref<Engine::UiImage>& image, const LevelGroupConfig::Group& group,
                int variant) {
    // A variant for which the group has no sprite leaves the image as it was. The cast turns a
    // negative variant into a huge number, so the same test rejects it.
    if (Engine::UiImage* i = image.Get())
        if (std::size_t(variant) < group.sprites.size())
            i->sprite = group.sprites[std::size_t(variant)];
}

} // namespace

void UI_LevelGroupPopupSystem::Inject(const Ecs::Shared& shared) {
    _canvas = &shared.Get<CanvasView>();
    _levelGroupConfig = &shared.Get<LevelGroupConfig>();
    _levelState = &shared.Get<LevelSaves>();
}

void UI_LevelGroupPopupSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<UILevelGroupPopup>>()) {
        Draw();
        world.DelEntity(e);
    }
}

int UI_LevelGroupPopupSystem::GetGroupSpriteId(int level, const LevelGroupConfig& config) {
    // Levels in one pass through all groups, counted in 64 bits; taking at least one group avoids
    // a division by zero. With 5 groups a pass is 45 levels: levels 0 to 44 give variant 0, 45 to
    // 89 give 1, and 90 gives 0 again.
    const std::int64_t round =
        std::int64_t(kLevelsPerGroup) * std::int64_t(std::max<std::size_t>(config.groups.size(), 1));
    return int((std::max(level, 0) / round) % 2);
}

glm::vec4 UI_LevelGroupPopupSystem::GetCellColor(int i, int cellLevel) const {
    // With cellLevel 3, cells 0 to 2 are passed, 3 is current and the rest are next.
    const auto cell = i == cellLevel  ? LevelGroupConfig::CellColor::Current
                      : i < cellLevel ? LevelGroupConfig::CellColor::Passed
                                      : LevelGroupConfig::CellColor::Next;
    return _levelGroupConfig->GetCellColor(cell);
}

std::string UI_LevelGroupPopupSystem::GetCellIcon(int i, int cellLevel, bool isBossLevel) const {
    if (!isBossLevel)
        return {};
    // The current cell counts as not yet passed, so a boss being faced still shows the boss icon.
    return i < cellLevel ? _levelGroupConfig->cellMarkIcon : _levelGroupConfig->cellBossIcon;
}

void UI_LevelGroupPopupSystem::Draw() {
    LevelGroupPopup* view = _canvas->levelGroupPopup.Get();
    if (!view || _levelGroupConfig->groups.empty())
        return;
    const int n = view->GetCellsCount();
    // Must come before the modulo below, which would divide by zero.
    if (n == 0) {
        Engine::Log::Error("UI_LevelGroupPopupSystem: the level-group popup has no cells");
        return;
    }
    // A broken save may hold a negative level: it is taken as the first.
    const int level = std::max(_levelState->level, 0);
    int groupLevelId = 0;
    const int g = _levelGroupConfig->GetGroupId(level, groupLevelId);
    const LevelGroupConfig::Group& group = _levelGroupConfig->GetGroupRound(g);
    const LevelGroupConfig::Group& next = _levelGroupConfig->GetGroupRound(g + 1);
    // Levels count from 0: with 9 cells, level 13 stands on cell 4, the first special one. The
    // popup's own cell count is used here, while GetGroupSpriteId assumes kLevelsPerGroup, so the
    // two agree only if the popup has that many cells.
    const int cellLevel = level % n;
    const int s = GetGroupSpriteId(level, *_levelGroupConfig);
    ShowSprite(view->groupIconImage, group, s);
    ShowSprite(view->nextGroupIconImage, next, s);
    for (int i = 0; i < n; ++i) {
        const bool special = std::ranges::find(kSpecialCells, i) != std::end(kSpecialCells);
        view->SetCellType(i,
                          special ? LevelGroupPopup::CellType::Special : LevelGroupPopup::CellType::Default);
        view->SetCellColor(i, GetCellColor(i, cellLevel));
        view->SetCellIcon(i, GetCellIcon(i, cellLevel, special));
    }
}

} // namespace Client
