#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Client {

/// The levels in groups, in play order, and the look of the group progress popup.
struct LevelGroupConfig {
    enum class CellColor { Passed = 0, Current = 1, Next = 2 };

    struct Group {
        std::string name;                 ///< Editor label; read by no system.
        std::vector<std::string> sprites; ///< Names of the group's icons; the popup uses the first two.
        std::vector<std::string> levels;  ///< Scene names of the group's levels, in play order.
    };

    std::string cellBossIcon;     ///< Name of the icon of a boss cell that is current or ahead.
    std::string cellMarkIcon;     ///< Name of the icon of a boss cell that is passed.
    glm::vec4 passedColor{0.0f};  ///< Tint of passed cells (red, green, blue, alpha). [Limit: 0..1 each]
    glm::vec4 currentColor{0.0f}; ///< Tint of the current cell. [Limit: 0..1 each]
    glm::vec4 nextColor{0.0f};    ///< Tint of later cells. [Limit: 0..1 each]
    std::vector<Group> groups;    ///< The level groups in play order. [Limit: at least one level in all]

    /// The group holding level index `level` (levels past the end wrap around to the start, groups
    /// without levels are passed over), with the level's position inside it in `groupLevelId`.
    int GetGroupId(int level, int& groupLevelId) const;
    const Group& GetGroupWithLevel(int level, int& groupLevelId) const {
        return groups.at(std::size_t(GetGroupId(level, groupLevelId)));
    }
    /// The group at `groupId` modulo the number of groups.
    const Group& GetGroupRound(int groupId) const;
    /// The tint of a cell; magenta for a value outside the three cells.
    glm::vec4 GetCellColor(CellColor cellColor) const;
};

} // namespace Client
