/*
 * Exercises the JSON reading layer from both sides: faults and their exact wording, then input
 * that must be accepted. ReadSample stands in for a content reader, and Parse feeds it raw text,
 * so a fault may come from the parser or from the member checks and reach the same table. Nested
 * builds text of a chosen depth to probe the limit maxJsonDepth from either side. The last test
 * goes through LoadRecord to cover a file that cannot be opened.
 */
#include "engine/json/JsonReader.h"

#include "engine/json/ContentFaults.h"

#include <gtest/gtest.h>
#include <string>

namespace Engine {
namespace {

/// A record read the way content readers read theirs: every member known, every value checked.
struct Sample {
    int count = 0;
    float speed = 0;
    std::string label;
};

// Adds the "n" of each list element to count, so one number shows that both the plain member and
// the nested path were read.
Sample ReadSample(const JsonNode& root) {
    Sample s;
    JsonObject object(root);
    object.Read("count", s.count);
    object.Read("speed", s.speed);
    object.Read("label", s.label);
    // A missing list is skipped, but a list that is present must hold at least one element,
    // because NonEmptySize faults on an empty one.
    if (auto list = object.Find("list"))
        for (std::size_t i = 0; i < list->NonEmptySize(); ++i)
            s.count += list->At(i)["n"].Int(0, 9);
    // Has to follow every Read and Find, since the members asked for so far are the known ones.
    // Any other member is then a fault, and the message lists the known names in alphabetical
    // order, not in reading order.
    object.Done();
    return s;
}

void Parse(const char* text) {
    ReadSample(JsonNode(*JsonDocument::Parse(text, "sample.json")));
}

// Wraps the number 1 in depth levels. Nested(2, '{', '}') gives {"a":{"a":1}}, and Nested(2, '[',
// ']') gives [[1]].
std::string Nested(int depth, char open, char close) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open == '{' ? "{\"a\":" : std::string(1, open);
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST(JsonReaderTest, EveryFaultNamesThePathWhatWasExpectedAndTheValueFound) {
    const std::string deepArrays = Nested(100000, '[', ']');
    // The outer object is a level of its own, so the text is maxJsonDepth + 1 deep and just breaks
    // the bound.
    const std::string deepObjects = "{\"list\": " + Nested(maxJsonDepth, '{', '}') + "}";
    // Each row holds the text, the place, the expectation and, optionally, the value found. Syntax
    // faults give a line and column instead of a path: "[1, 2" has five characters, so its fault
    // is at column 6, one past the end.
    const Testing::ContentFault cases[] = {
        {R"({"count": "3"})", "/count", "an integer", "\"3\""},
        {R"({"count": 2.5})", "/count", "an integer", "2.5"},
        {R"({"count": 3000000000})", "/count", "an integer that fits 32 bits", "3000000000"},
        {R"({"count": 18446744073709551615})", "/count", "an integer that fits 32 bits"},
        {R"({"speed": 1e300})", "/speed", "a finite number that fits a 32-bit float", "1e+300"},
        {R"({"speed": 1e999})", "/speed", "a number within the range of a double", "1e999"},
        {R"({"list": [{"n": 1}, {"n": -1e999}]})", "/list/1/n", "a number within the range", "-1e999"},
        {R"([0, [1, 2, 1e999]])", "/1/2", "a number within the range", "1e999"},
        {R"({"colour": 1})", "/colour", "a known member (count, label, list, speed)", "\"colour\""},
        {R"({"list": []})", "/list", "a list of at least one element", "[]"},
        {R"({"list": [{"m": 1}]})", "/list/0", "a member \"n\"", "none"},
        {R"({"list": [{"n": 10}]})", "/list/0/n", "an integer from 0 to 9", "10"},
        {R"({"label": ["a long list of words that goes on and on well past what a message shows"]})",
         "/label", "a string", "..."},
        {"[1, 2", "line 1, column 6", "valid JSON"},
        {"{} {}", "line 1, column 4", "valid JSON"},
        {"", "line 1, column 1", "valid JSON"},
        {deepArrays.c_str(),
         "/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
         "0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0",
         "nested at most 64 deep", "deeper nesting"},
        {deepObjects.c_str(),
         "/list/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/"
         "a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a",
         "nested at most 64 deep"},
    };
    Testing::ExpectFaults(cases, "sample.json", Parse);
}

TEST(JsonReaderTest, AWellFormedRecordReadsAndNestingUpToTheBoundIsAccepted) {
    auto read = ParseRecord(R"({"count": 2, "speed": -1.5, "label": "a", "list": [{"n": 3}]})", "sample.json",
                            ReadSample);
    ASSERT_TRUE(read) << read.Err().Text();
    // 2 from count plus 3 from the single list element.
    EXPECT_EQ(read->count, 5);
    EXPECT_FLOAT_EQ(read->speed, -1.5f);
    EXPECT_EQ(read->label, "a");
    // Exactly maxJsonDepth levels must pass, which pins the bound as inclusive.
    auto deep = ReadJson([] { return JsonDocument::Parse(Nested(maxJsonDepth, '[', ']'), "deep.json"); });
    EXPECT_TRUE(deep) << deep.Err().Text();
}

TEST(JsonReaderTest, AMissingFileIsNamed) {
    auto read = LoadRecord("/nonexistent/sample.json", "sample.json", ReadSample);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Err().Text(), "sample.json: expected a readable file");
}

} // namespace
} // namespace Engine
