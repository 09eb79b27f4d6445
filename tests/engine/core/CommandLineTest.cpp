/*
 * Declares one set of options bound to the fields of a struct, parses argument lists with it and
 * checks the stored values or the parts of the error. Parsing writes straight into the bound
 * fields, so each parse gets a fresh struct and a fresh parser, and no value is left over from an
 * earlier case.
 */
#include "engine/core/CommandLine.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The starting values differ from those the first test passes, so an option that was never stored
// shows up.
struct Parsed {
    bool headless = false;
    float dt = 0.1f;
    std::uint32_t seed = 0;
    std::string dir;
    int w = 0, h = 0;
    double seconds = 0;
};

// The parser is bound to the fields of `p`, so `p` must stay alive until Parse has returned.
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
    // The parser is gone after this statement; the results remain in `p`.
    const Status parsed = Declare(p).Parse(
        {"--headless", "--fixed-dt", "0.02", "--seed", "42", "--data-dir", "/tmp/x", "--size", "800x600"});
    ASSERT_TRUE(parsed) << parsed.Err().Text();
    EXPECT_TRUE(p.headless);
    EXPECT_FLOAT_EQ(p.dt, 0.02f);
    EXPECT_EQ(p.seed, 42u);
    EXPECT_EQ(p.dir, "/tmp/x");
    EXPECT_EQ(p.w, 800);
    EXPECT_EQ(p.h, 600);
}

TEST(CommandLineTest, BadValuesNameTheOptionWhatItExpectsAndWhatItGot) {
    struct Case {
        std::vector<std::string_view> args;
        std::string option;
        std::string expected; ///< A fragment of what the option expects.
        std::string found;
    };
    // 0.00049 and 0.5001 lie just outside the limits, and "nan" has to be refused although it
    // compares false with both. After --seed, "-1" is taken as a value and then refused, while a
    // declared option after --data-dir means that the value is missing. The last case shows that
    // valid options in front do not hide an unknown one.
    const Case cases[] = {
        {{"--fixed-dt", "fast"}, "--fixed-dt", "a number from 0.0005 to 0.5", "'fast'"},
        {{"--fixed-dt", "0"}, "--fixed-dt", "a number from 0.0005 to 0.5", "'0'"},
        {{"--fixed-dt", "0.00049"}, "--fixed-dt", "a number from 0.0005 to 0.5", "'0.00049'"},
        {{"--fixed-dt", "0.5001"}, "--fixed-dt", "a number from 0.0005 to 0.5", "'0.5001'"},
        {{"--fixed-dt", "nan"}, "--fixed-dt", "a number from 0.0005 to 0.5", "'nan'"},
        {{"--seed", "-1"}, "--seed", "a whole number", "'-1'"},
        {{"--seed", "12x"}, "--seed", "a whole number", "'12x'"},
        {{"--size", "800"}, "--size", "a size like 1280x720", "'800'"},
        {{"--size", "0x600"}, "--size", "a size like 1280x720", "'0x600'"},
        {{"--data-dir"}, "--data-dir", "a value, DIR", "the end of the line"},
        {{"--data-dir", "--max-seconds", "1"}, "--data-dir", "a value, DIR", "the option --max-seconds"},
        {{"--data-dir", ""}, "--data-dir", "a value that is not empty", "''"},
        {{"--speed", "2"}, "--speed", "a known option", ""},
        {{"--headless", "--seed", "1", "--speed"}, "--speed", "a known option", ""},
    };
    for (const Case& c : cases) {
        Parsed p;
        const Status parsed = Declare(p).Parse(c.args);
        ASSERT_FALSE(parsed) << c.option;
        const Error& error = parsed.Err();
        EXPECT_EQ(error.file, c.option) << error.Text();
        EXPECT_EQ(error.where, "") << error.Text();
        EXPECT_NE(error.expected.find(c.expected), std::string::npos) << error.Text();
        EXPECT_EQ(error.found, c.found) << error.Text();
    }
}

// As a float, 0.0005 is slightly more than the decimal, about 0.00050000002. Comparing the typed
// number in double precision with that widened limit would refuse the very value the message
// offers.
TEST(CommandLineTest, ANumberLimitIsMetByTheDecimalItWasWrittenAs) {
    for (const std::string_view value : {"0.0005", "0.5"}) {
        Parsed p;
        const Status parsed = Declare(p).Parse({"--fixed-dt", value});
        EXPECT_TRUE(parsed) << parsed.Err().Text();
    }
    // The lower limit of 0 belongs to the range too.
    Parsed p;
    const Status parsed = Declare(p).Parse({"--max-seconds", "0"});
    EXPECT_TRUE(parsed) << parsed.Err().Text();
}

} // namespace
} // namespace Engine
