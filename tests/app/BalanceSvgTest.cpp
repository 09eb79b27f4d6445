#include "app/BalanceSvg.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

// The bar a report holds its levels to must show across bars of the bar's own red, at its value.
TEST(BalanceSvgTest, TheDashedBarStandsAtItsValueInAColourOfNoSeriesWithItsMeaning) {
    Chart chart;
    chart.title = "Door health left at a win";
    chart.bars = true;
    chart.yMax = 1;
    chart.mark = 0.9;
    chart.markLabel = "too easy from 0.9";
    chart.levels = {1, 2};
    chart.series = {{"door left", "#c0392b", {0.95, 0.5}}};
    const std::string svg = SvgChart(chart);

    const std::regex dashed(R"re(<line [^>]*y1="([0-9.]+)"[^>]*stroke="([^"]+)"[^>]*stroke-dasharray)re");
    std::smatch line;
    ASSERT_TRUE(std::regex_search(svg, line, dashed)) << svg;
    // The plot runs from y 52 (the value 1) down to y 252 (the value 0).
    EXPECT_NEAR(std::stod(line[1]), 52 + 200 * 0.1, 0.05);
    EXPECT_NE(line[2], "#c0392b");
    EXPECT_NE(svg.find(">too easy from 0.9</text>"), std::string::npos) << svg;
}

// Without a set top, the value axis ends at the first number at or above the largest value whose
// quarters are round, so that the bars fill most of the plot (a longest win of 100.3 s once drew a
// time axis up to 200).
TEST(BalanceSvgTest, TheValueAxisEndsAtARoundNumberJustAboveTheLargestValue) {
    struct Case {
        double largest;
        const char* top;
        const char* quarter;
    };
    for (const Case& c : {Case{100.3, ">120", ">30"}, Case{8.05, ">10", ">2.5"}, Case{4.76, ">5", ">1.25"},
                          Case{45, ">50", ">12.5"}, Case{0.9, ">1", ">0.25"}, Case{0, ">1", ">0.25"}}) {
        Chart chart;
        chart.bars = true;
        chart.levels = {1, 2};
        chart.series = {{"time", "#e0803a", {c.largest / 2, c.largest}}};
        const std::string svg = SvgChart(chart);
        EXPECT_NE(svg.find(std::string(c.top) + "</text>"), std::string::npos) << c.largest << "\n" << svg;
        EXPECT_NE(svg.find(std::string(c.quarter) + "</text>"), std::string::npos) << c.largest;
    }
}

} // namespace
