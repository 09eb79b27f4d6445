#include "engine/core/CommandLine.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct Parsed {
    bool headless = false;
    float dt = 0.1f;
    std::uint32_t seed = 0;
    std::string dir;
    int w = 0, h = 0;
    double seconds = 0;
};

CommandLine Declare(Parsed& p) {
    CommandLine cl;
    cl.Flag("--headless", p.headless, "");
    cl.Number("--fixed-dt", p.dt, 0.0005f, 0.5f, "");
    cl.Number("--max-seconds", p.seconds, 0.0, 1e7, "");
    cl.Integer("--seed", p.seed, "");
    cl.Text("--data-dir", p.dir, "DIR", "");
    cl.Size("--size", p.w, p.h, "");
    return cl;
}

TEST(CommandLineTest, ParsesEveryKindOfOption) {
    Parsed p;
    std::string error;
    ASSERT_TRUE(Declare(p).Parse(
        {"--headless", "--fixed-dt", "0.02", "--seed", "42", "--data-dir", "/tmp/x", "--size", "800x600"},
        error))
        << error;
    EXPECT_TRUE(p.headless);
    EXPECT_FLOAT_EQ(p.dt, 0.02f);
    EXPECT_EQ(p.seed, 42u);
    EXPECT_EQ(p.dir, "/tmp/x");
    EXPECT_EQ(p.w, 800);
    EXPECT_EQ(p.h, 600);
}

TEST(CommandLineTest, BadValuesNameTheOptionAndWhatItExpects) {
    struct Case {
        std::vector<std::string_view> args;
        std::string fragment;
    };
    const Case cases[] = {
        {{"--fixed-dt", "fast"}, "option --fixed-dt: expected a number from 0.0005 to 0.5, got 'fast'"},
        {{"--fixed-dt", "0"}, "got '0'"},
        {{"--fixed-dt", "0.00049"}, "got '0.00049'"},
        {{"--fixed-dt", "0.5001"}, "got '0.5001'"},
        {{"--fixed-dt", "nan"}, "got 'nan'"},
        {{"--seed", "-1"}, "option --seed: expected a whole number"},
        {{"--seed", "12x"}, "got '12x'"},
        {{"--size", "800"}, "option --size: expected a size like 1280x720"},
        {{"--size", "0x600"}, "got '0x600'"},
        {{"--data-dir"}, "option --data-dir needs a value"},
        {{"--data-dir", "--max-seconds", "1"}, "option --data-dir needs a value (DIR)"},
        {{"--data-dir", ""}, "expected a value that is not empty"},
        {{"--speed", "2"}, "unknown option '--speed'"},
    };
    for (const Case& c : cases) {
        Parsed p;
        std::string error;
        EXPECT_FALSE(Declare(p).Parse(c.args, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST(CommandLineTest, ANumberLimitIsMetByTheDecimalItWasWrittenAs) {
    for (const std::string_view value : {"0.0005", "0.5"}) {
        Parsed p;
        std::string error;
        EXPECT_TRUE(Declare(p).Parse({"--fixed-dt", value}, error)) << error;
    }
    Parsed p;
    std::string error;
    EXPECT_TRUE(Declare(p).Parse({"--max-seconds", "0"}, error)) << error;
}

} // namespace
} // namespace Engine
