/*
 * Checks how an error is put into words and how a result tells success from failure.
 */
#include "engine/core/Result.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(ErrorText, LeavesOutEmptyParts) {
    struct Case {
        Error error;
        const char* text;
    };
    // Each part brings its own punctuation, so a missing part takes it along: without a file there
    // is no leading colon, without a found value no brackets.
    const Case cases[] = {
        {{"config.json", "/level/levels/0", "a scene name", "\"Nowhere\""},
         "config.json: at /level/levels/0: expected a scene name (found \"Nowhere\")"},
        {{"gs", "", "a readable save", ""}, "gs: expected a readable save"},
        {{"", "step 3", "a visible widget", "\"lobby.start\""},
         "at step 3: expected a visible widget (found \"lobby.start\")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.error.Text(), c.text);
}

TEST(Result, HoldsValueOrError) {
    Result<int> ok = 3;
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, 3);

    Result<int> failed = Error{"a.json", "/x", "a number", "\"y\""};
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.Err().where, "/x");

    // A Status made without an error counts as success.
    Status done;
    EXPECT_TRUE(done.Ok());
    Status refused = Error{"gs", "", "write failed", ""};
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Err().Text(), "gs: expected write failed");
}

} // namespace
} // namespace Engine
