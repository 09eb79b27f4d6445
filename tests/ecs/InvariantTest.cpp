/*
 * Checks that a held invariant returns true silently, and that a broken one in a debug build
 * reports its place and text, to the installed reporter or else to stderr.
 */
#include "ecs/Invariant.h"

#include <gtest/gtest.h>
#include <iostream>
#include <string>

namespace {

std::string reported;

// Also writes to stderr because a death test matches the child process's stderr; `reported` set in
// the child never reaches the parent.
void Record(std::string_view text) {
    reported = text;
    std::cerr << "recorded: " << text << '\n';
}

} // namespace

TEST(EcsInvariant, AHeldInvariantReportsNothing) {
    Ecs::SetInvariantReporter(Record);
    reported.clear();
    EXPECT_TRUE(Ecs::Invariant(true, "the entity is alive"));
    EXPECT_EQ(reported, "");
    Ecs::SetInvariantReporter(nullptr);
}

TEST(EcsInvariant, ABrokenInvariantGoesToTheReporterWithItsPlace) {
    Ecs::SetInvariantReporter(Record);
    EXPECT_DEBUG_DEATH(Ecs::Invariant(false, "the entity is alive"),
                       "recorded: Broken invariant at .*InvariantTest.cpp:[0-9]+ in .*: the entity is alive");
    Ecs::SetInvariantReporter(nullptr);
    EXPECT_DEBUG_DEATH(Ecs::Invariant(false, "the filter is locked"),
                       "^Broken invariant at .*InvariantTest.cpp:[0-9]+ in .*: the filter is locked");
}
