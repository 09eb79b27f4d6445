/*
 * Draws one chart as a self-contained SVG string. SvgChart first settles the top of the value
 * axis, then builds two mappings, from level index and from value to pixels, that place everything
 * inside the plot. Later elements cover earlier ones in SVG, so the order is grid, axes, data and
 * finally the dashed mark.
 */
#include "app/BalanceSvg.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {

// Sizes are in SVG units. The margins leave a plot of 560 by 200: the left one holds the value
// numbers and the turned label, the top one the title and legend, the bottom one the level numbers
// and their caption.
constexpr double kWidth = 640;
constexpr double kHeight = 300;
constexpr double kLeft = 64;
constexpr double kRight = 16;
constexpr double kTop = 52;
constexpr double kBottom = 48;
constexpr const char* kMarkColor = "#1c2030";

/// A round number at or above `v` whose quarters are round too (the axis has four steps), close
/// enough above it that the values fill most of the plot.
double NiceCeiling(double v) {
    // The logarithm needs a positive number, and returning 1 gives a chart of zeros an axis that
    // still has a height.
    if (v <= 0)
        return 1;
    // The power of ten at or below `v`. For 37 it is 10, and the first step that reaches the value
    // is 4, giving 40 with quarters of 10. For 85 even 8 falls short, so the result is 100.
    const double power = std::pow(10, std::floor(std::log10(v)));
    for (const double step : {1.0, 1.2, 1.6, 2.0, 2.4, 3.2, 4.0, 5.0, 6.0, 8.0})
        if (step * power >= v)
            return step * power;
    return 10 * power;
}

} // namespace

std::string SvgChart(const Chart& chart) {
    // A `yMax` from the caller is used as it is, without rounding; otherwise missing values count
    // as 0 in the search for the largest.
    double top = chart.yMax.value_or(0);
    if (!chart.yMax)
        for (const ChartSeries& s : chart.series)
            for (const std::optional<double>& v : s.values)
                top = std::max(top, v.value_or(0));
    if (!chart.yMax)
        top = NiceCeiling(top);
    const double plotWidth = kWidth - kLeft - kRight;
    const double plotHeight = kHeight - kTop - kBottom;
    // At least one slot, so that a chart without levels does not divide by zero.
    const std::size_t count = std::max<std::size_t>(chart.levels.size(), 1);
    const double slot = plotWidth / double(count);
    // The middle of the level's slot: with 10 levels a slot is 56 wide, and the first centre lies
    // at 64 + 28 = 92.
    const auto x = [&](std::size_t i) { return kLeft + slot * (double(i) + 0.5); };
    // SVG counts y downwards, hence the 1 minus. On an axis from 0 to 1, the value 0.5 lands at 52
    // + 200 * 0.5 = 152. Values beyond the axis are held at its edge, and `top` must be above
    // `yMin`.
    const auto y = [&](double v) {
        return kTop + plotHeight * (1 - (std::clamp(v, chart.yMin, top) - chart.yMin) / (top - chart.yMin));
    };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"11\">\n<title>{2}</title>\n"
        "<text x=\"{3}\" y=\"20\" font-size=\"15\" font-weight=\"bold\">{2}</text>\n",
        kWidth, kHeight, chart.title, kLeft);
    // The value axis: five steps, with their numbers and light lines across.
    for (int step = 0; step <= 4; ++step) {
        const double v = chart.yMin + (top - chart.yMin) * step / 4;
        svg +=
            fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#e3e6ee\"/>\n"
                        "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\">{:g}</text>\n",
                        kLeft, y(v), kWidth - kRight, y(v), kLeft - 6, y(v) + 4, std::round(v * 100) / 100);
    }
    svg +=
        fmt::format("<text transform=\"translate(14 {:.1f}) rotate(-90)\" text-anchor=\"middle\">{}</text>\n",
                    kTop + plotHeight / 2, chart.yLabel);
    // The level axis: every level's number where there is room, and its caption.
    const std::size_t every = std::max<std::size_t>(1, std::size_t(std::ceil(24.0 / slot)));
    for (std::size_t i = 0; i < chart.levels.size(); ++i)
        if (i % every == 0)
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}</text>\n", x(i),
                               kTop + plotHeight + 16, chart.levels[i]);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">level</text>\n",
                       kLeft + plotWidth / 2, kHeight - 8);
    svg += fmt::format("<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#556\"/>\n"
                       "<line x1=\"{0}\" y1=\"{3}\" x2=\"{0}\" y2=\"{1:.1f}\" stroke=\"#556\"/>\n",
                       kLeft, kTop + plotHeight, kWidth - kRight, kTop);

    double legendX = kLeft;
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        const ChartSeries& series = chart.series[s];
        std::string points;
        // Stops at the shorter of the two lists, as each value needs a level number.
        for (std::size_t i = 0; i < series.values.size() && i < chart.levels.size(); ++i) {
            if (!series.values[i]) {
                // A gap in a line: the points before it are drawn as their own stretch.
                if (!chart.bars && !points.empty())
                    svg += fmt::format(
                        "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n",
                        series.color, points);
                points.clear();
                continue;
            }
            const double v = *series.values[i];
            // A bar fills 70 % of its slot and stands on the axis minimum. All series use the same
            // x, so a second series of bars would cover the first. The nested title is shown as a
            // tooltip.
            if (chart.bars)
                svg += fmt::format(
                    "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\">"
                    "<title>level {}: {:g}</title></rect>\n",
                    x(i) - slot * 0.35, y(v), slot * 0.7, y(chart.yMin) - y(v), series.color, chart.levels[i],
                    std::round(v * 1000) / 1000);
            else {
                // The dot keeps a value between two gaps visible, since a polyline of a single
                // point draws nothing.
                points += fmt::format("{:.1f},{:.1f} ", x(i), y(v));
                svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.5\" fill=\"{}\"/>\n", x(i),
                                   y(v), series.color);
            }
        }
        // Draws the stretch still open after the last value; the loop itself draws one only on
        // meeting a gap.
        if (!chart.bars && !points.empty())
            svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n",
                               series.color, points);
        // The legend: one row under the title, each name as wide as its letters (about 6.5 px each).
        svg += fmt::format("<rect x=\"{:.1f}\" y=\"29\" width=\"10\" height=\"10\" fill=\"{}\"/>"
                           "<text x=\"{:.1f}\" y=\"38\">{}</text>\n",
                           legendX, series.color, legendX + 14, series.name);
        // The 34 covers the 14 from swatch to text plus a gap of 20: "win rate", with 8 letters,
        // moves the next entry by 86.
        legendX += 34 + 6.5 * double(series.name.size());
    }
    // The bar in near-black over a white edge, so that it shows across bars of any colour.
    if (chart.mark)
        svg += fmt::format("<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#fff\" "
                           "stroke-width=\"4\"/>\n"
                           "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"{3}\" "
                           "stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n"
                           "<text x=\"{2}\" y=\"{4:.1f}\" text-anchor=\"end\" fill=\"{3}\" stroke=\"#fff\" "
                           "stroke-width=\"3\" paint-order=\"stroke\">{5}</text>\n",
                           kLeft, y(*chart.mark), kWidth - kRight, kMarkColor, y(*chart.mark) - 5,
                           chart.markLabel);
    return svg + "</svg>\n";
}
