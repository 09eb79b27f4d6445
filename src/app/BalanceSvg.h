#pragma once

#include <optional>
#include <string>
#include <vector>

/// One line or row of bars of a chart: a value per level, or none where the level has none.
struct ChartSeries {
    std::string name;
    std::string color; ///< A CSS colour.
    std::vector<std::optional<double>> values;
};

/// A chart of values over the levels.
struct Chart {
    std::string title;
    std::string yLabel;
    double yMin = 0;
    std::optional<double> yMax; ///< None: the largest value, rounded up.
    bool bars = false;          ///< Bars (one series) rather than lines.
    std::vector<ChartSeries> series;
    std::optional<double> mark; ///< A dashed line across at this value (a bar the levels are held to).
    std::string markLabel;      ///< What the bar means, written at its right end.
    std::vector<int> levels;    ///< The level of each value.
};

/// The chart as an SVG element of its own (no script, no outside file), with its axes, the level
/// numbers, a legend and a title.
std::string SvgChart(const Chart& chart);
