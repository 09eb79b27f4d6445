/*
 * Places a level in an endlessly repeating sequence of groups, and resolves group numbers and cell
 * colors to their configured values.
 */
#include "game/core/config/LevelGroupConfig.h"

#include <stdexcept>

namespace Client {

int LevelGroupConfig::GetGroupId(int level, int& groupLevelId) const {
    groupLevelId = 0;
    if (level < 1)
        return 0;
    std::int64_t total = 0;
    for (const Group& group : groups)
        total += std::int64_t(group.levels.size());
    // Without this exit the remainder below would divide by zero.
    if (total == 0)
        return 0;
    // Walking the groups again and again reaches the same place as starting from the remainder.
    std::int64_t r = level % total;
    // With groups of 3 and 2 levels, level 9 starts with r = 4; the first group takes off 3, which
    // gives group 1, position 1.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::int64_t count = std::int64_t(groups[g].levels.size());
        if (r < count) {
            groupLevelId = int(r);
            return int(g);
        }
        r -= count;
    }
    return 0;
}

const LevelGroupConfig::Group& LevelGroupConfig::GetGroupRound(int groupId) const {
    if (groups.empty())
        throw std::out_of_range("LevelGroupConfig.GetGroupRound: there are no groups");
    const int count = int(groups.size());
    // The remainder keeps the sign of groupId: with 3 groups, -1 stays -1, and adding count makes
    // it 2.
    return groups[std::size_t(((groupId % count) + count) % count)];
}

glm::vec4 LevelGroupConfig::GetCellColor(CellColor cellColor) const {
    switch (cellColor) {
    case CellColor::Passed:
        return passedColor;
    case CellColor::Current:
        return currentColor;
    case CellColor::Next:
        return nextColor;
    }
    return {1, 0, 1, 1};
}

} // namespace Client
