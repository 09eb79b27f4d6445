/*
 * Checks how a running level index is turned into a group and a position inside it, including
 * wrap-around, empty groups and negative input.
 */
#include "game/core/config/LevelGroupConfig.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Client {
namespace {

LevelGroupConfig Groups(std::initializer_list<int> sizes) {
    LevelGroupConfig config;
    int n = 0;
    for (int size : sizes) {
        LevelGroupConfig::Group group;
        // The counter runs on across groups: sizes {2, 0, 1} give L0 and L1, then nothing, then
        // L2.
        for (int i = 0; i < size; ++i)
            group.levels.push_back(fmt::format("L{}", n++));
        config.groups.push_back(group);
    }
    return config;
}

TEST(LevelGroupConfigTest, LevelIndexesWalkTheGroupsAndWrapAround) {
    const LevelGroupConfig config = Groups({5, 3, 4});
    struct Case {
        int level, group, position;
    };
    // The sizes add up to 12, so 12009 wraps to 9, and 9 - 5 - 3 = 1 is position 1 of group 2.
    // Negative levels count as 0.
    for (Case c : {Case{0, 0, 0}, Case{-2, 0, 0}, Case{4, 0, 4}, Case{5, 1, 0}, Case{6, 1, 1}, Case{11, 2, 3},
                   Case{12, 0, 0}, Case{14, 0, 2}, Case{12 * 1000 + 9, 2, 1}}) {
        // Starts at an impossible value so that a call that leaves it unwritten is noticed.
        int position = -1;
        EXPECT_EQ(config.GetGroupId(c.level, position), c.group) << "level " << c.level;
        EXPECT_EQ(position, c.position) << "level " << c.level;
    }
}

TEST(LevelGroupConfigTest, GroupsWithoutLevelsArePassedOver) {
    const LevelGroupConfig config = Groups({2, 0, 1});
    int position = -1;
    EXPECT_EQ(config.GetGroupId(2, position), 2);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(config.GetGroupWithLevel(3, position).levels[std::size_t(position)], "L0");
}

TEST(LevelGroupConfigTest, GroupRoundWrapsAndUnknownCellIsMagenta) {
    const LevelGroupConfig config = Groups({1, 1, 1});
    // Addresses are compared, so the result must be the stored group and not a copy.
    EXPECT_EQ(&config.GetGroupRound(3), &config.groups[0]);
    EXPECT_EQ(&config.GetGroupRound(4), &config.groups[1]);
    EXPECT_EQ(config.GetCellColor(LevelGroupConfig::CellColor(7)), glm::vec4(1, 0, 1, 1));
}

} // namespace
} // namespace Client
