#pragma once

#include "ecs/System.h"
#include "game/core/config/LevelGroupConfig.h"

#include <glm/vec4.hpp>
#include <string>

namespace Client {

class CanvasView;
struct LevelSaves;

/// Draws the level-group popup once per request: the current and next group's icons and one cell
/// per level of the group, passed, current or ahead, with the boss cells marked.
class UI_LevelGroupPopupSystem : public Ecs::System {
public:
    /// Indexes of the special (boss) cells.
    static constexpr int kSpecialCells[] = {4, 8};

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

    /// The icon variant: it alternates each time the player has gone through every group once.
    static int GetGroupSpriteId(int level, const LevelGroupConfig& config);
    glm::vec4 GetCellColor(int i, int cellLevel) const;
    /// The icon of cell `i`: the mark for a passed special cell, the boss for one not yet passed,
    /// none for the others.
    std::string GetCellIcon(int i, int cellLevel, bool isBossLevel) const;

private:
    void Draw();

    CanvasView* _canvas = nullptr;
    const LevelGroupConfig* _levelGroupConfig = nullptr;
    const LevelSaves* _levelState = nullptr;
};

} // namespace Client
