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

} // namespace
