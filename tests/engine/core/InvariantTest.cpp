/*
 * Checks that a true condition passes without a log entry and that a false one ends a debug build
 * with a message giving its place.
 */
#include "engine/core/Invariant.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(InvariantTest, AHeldInvariantSaysNothing) {
    LogCapture log;
    EXPECT_TRUE(Invariant(true, "the emitter is attached"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST(InvariantDeathTest, ABrokenInvariantStopsADebugBuildAndIsLoggedWithItsPlace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With NDEBUG defined this macro only runs the statement and expects no death.
    EXPECT_DEBUG_DEATH(Invariant(false, "the emitter is attached"),
                       "Broken invariant at .*InvariantTest.cpp:[0-9]+ in .*: the emitter is attached");
}

} // namespace
} // namespace Engine
