/*
 * Tests a reporter that appends each event to a file as one line of JSON. The file tests each work
 * in a temporary folder of their own, report events, then read the lines back and compare raw text
 * or parsed members. One of them leaves a half-written line between two runs and another blocks
 * the folder, to show that whole events survive both.
 */
#include "engine/analytics/EventReporter.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace Engine {
namespace {

struct Folder {
    Folder() {
        // Two random draws keep test runs side by side out of each other's folder. The folder is
        // only named here, not created, so the first test also needs the reporter to make the
        // missing directories.
        std::random_device seed;
        path = std::filesystem::temp_directory_path() /
               ("slingshot-events-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    }
    ~Folder() {
        // This overload reports a failed removal through ec; an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(EventReporterTest, EachEventIsOneLineWithItsParametersInOrder) {
    Folder folder;
    Time time;
    // Times are written to three decimals, so 12.3456 becomes 12.346, while the whole number 13
    // below still prints as 13.0.
    time.realtimeSinceStartup = 12.3456;
    EventReporter reporter(folder.path / "analytics" / "events.jsonl", "run-a", &time);
    reporter.ReportEvent(
        "level_finish", {{"level_number", std::int32_t(4)}, {"result", std::string("lose")}, {"time", 1.1f}});
    time.realtimeSinceStartup = 13;
    reporter.ReportEvent(
        "video_ads_available",
        {{"placement", std::string("get_hp")}, {"ad_type", std::string("rewarded")}, {"connection", true}});
    std::vector<std::string> lines = Lines(reporter.File());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"seq":1,"time":12.346,"run":"run-a","name":"level_finish",)"
                        R"("params":{"level_number":4,"result":"lose","time":1.1}})");
    EXPECT_EQ(lines[1], R"({"seq":2,"time":13.0,"run":"run-a","name":"video_ads_available",)"
                        R"("params":{"placement":"get_hp","ad_type":"rewarded","connection":true}})");
}

TEST(EventReporterTest, ALaterRunAppendsAndRepairsALineThatWasCutOff) {
    Folder folder;
    std::filesystem::path file = folder.path / "events.jsonl";
    {
        EventReporter first(file, "run-a", nullptr);
        first.ReportEvent("level_start", {{"level_number", std::int32_t(0)}});
    }
    // The temporary stream closes at the end of the statement, so the fragment is on disk, without
    // a newline, before the second reporter starts.
    std::ofstream(file, std::ios::app) << R"({"seq":2,"time":1,"ru)"; // a run killed mid-line
    EventReporter second(file, "run-b", nullptr);
    second.ReportEvent("level_start", {{"level_number", std::int32_t(1)}});
    std::vector<std::string> lines = Lines(file);
    // The fragment keeps a line of its own between the two whole events. Without a line break
    // after it, the new event would be glued on and could not be parsed.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["run"], "run-a");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["run"], "run-b");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["seq"], 1);
}

TEST(EventReporterTest, EventsThatCannotBeWrittenAreKeptAndWrittenOnceTheFileCanBe) {
    Folder folder;
    std::filesystem::create_directories(folder.path);
    std::ofstream(folder.path / "analytics") << "a file where the folder should be";
    LogCapture log;
    EventReporter reporter(folder.path / "analytics" / "events.jsonl", "run-a", nullptr);
    reporter.ReportEvent("one", {});
    reporter.ReportEvent("two", {});
    EXPECT_EQ(reporter.UnwrittenCount(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot open the events file"), 1);
    std::filesystem::remove(folder.path / "analytics");
    // A new report also retries the waiting events, oldest first, so the lines keep the sequence
    // numbers 1 to 3.
    reporter.ReportEvent("three", {});
    EXPECT_EQ(reporter.UnwrittenCount(), 0u);
    std::vector<std::string> lines = Lines(reporter.File());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "one");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["seq"], 3);
}

TEST(EventReporterTest, RunIdentifiersDifferAndValuesPrintPlainly) {
    EXPECT_NE(EventReporter::NewRunId(), EventReporter::NewRunId());
    EXPECT_EQ(EventReporter::NewRunId().size(), 16u);
    EXPECT_EQ(EventReporter::ValueText(true), "true");
    EXPECT_EQ(EventReporter::ValueText(std::int32_t(-3)), "-3");
    EXPECT_EQ(EventReporter::ValueText(0.25f), "0.25");
    EXPECT_EQ(EventReporter::ValueText(std::string("get_units")), "get_units");
}

} // namespace
} // namespace Engine
