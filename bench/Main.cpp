// The benchmark runner: runs Google Benchmark, then prints one line per figure with its ratio to its
// baseline measured in the same run (conventions in Figures.h).

#include "Figures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// One printed row. PrintFigures uses name to recognise a baseline, then group and measure together
// to find the baseline a row is divided by. "Platform/Frame/LineCasts10k ns/cast" has group
// "Platform/Frame" and measure "ns/cast".
struct Figure {
    std::string name;    ///< "<group>/<case>", with " <counter>" for a counter.
    std::string group;   ///< "<group>"; empty when the benchmark name has no '/'.
    std::string measure; ///< "time" or the counter's name.
    double value;        ///< Nanoseconds for a time, the counter's value otherwise.
};

/// Shows the usual console table and keeps every figure of the measured runs.
class FigureCollector : public benchmark::ConsoleReporter {
public:
    FigureCollector() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // The override must call the base itself, or the console table would lose these rows.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregate rows such as mean and stddev.
            // Letting them in would mix them with the samples Median works on; a failed run has no
            // usable time.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const std::string name = run.benchmark_name();
            // Splitting at the last slash lets a group contain slashes: "Platform/Frame/Baseline"
            // gives "Platform/Frame".
            const std::size_t slash = name.rfind('/');
            const std::string group = slash == std::string::npos ? std::string() : name.substr(0, slash);
            // The adjusted time is per iteration and in the run's own unit, so dividing by the
            // multiplier gives seconds first: 2.5 ms is 2.5 * 1e9 / 1e3 = 2,500,000 ns.
            Collect(name, group, "time",
                    run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit));
            for (const auto& [counter, value] : run.counters) {
                Collect(name + " " + counter, group, counter, value);
            }
        }
    }

    // Reduces the repetitions of a figure to their median. The rows come out in the map's name
    // order, not in the order the benchmarks ran.
    std::vector<Figure> Figures() const {
        std::vector<Figure> figures;
        for (const auto& [name, samples] : _samples) {
            figures.push_back({name, samples.group, samples.measure, Median(samples.values)});
        }
        return figures;
    }

private:
    struct Samples {
        std::string group;
        std::string measure;
        std::vector<double> values; ///< One per repetition.
    };

    // Repetitions share a name and so add to one entry. An entry is created only here, together
    // with its first value, so Median never receives an empty vector.
    void Collect(const std::string& name, const std::string& group, const std::string& measure,
                 double value) {
        Samples& samples = _samples[name];
        samples.group = group;
        samples.measure = measure;
        samples.values.push_back(value);
    }

    // Takes a copy because it sorts. An even count averages the two middle values: {3, 1, 2, 10}
    // sorts to 1, 2, 3, 10 and gives (2 + 3) / 2 = 2.5.
    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    std::map<std::string, Samples> _samples;
};

std::string FormatTime(double nanoseconds) {
    const char* unit = "ns";
    double value = nanoseconds;
    if (value >= 1e6) {
        value /= 1e6;
        unit = "ms";
    } else if (value >= 1e3) {
        value /= 1e3;
        unit = "us";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.3g %s", value, unit);
    return text;
}

std::string FormatValue(const Figure& figure) {
    if (figure.measure == "time") {
        return FormatTime(figure.value);
    }
    const auto unit = Bench::CounterUnits().find(figure.measure);
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", figure.value);
    return std::string(text) + (unit == Bench::CounterUnits().end() ? "" : " " + unit->second);
}

std::string FormatRatio(const Figure& figure,
                        const std::map<std::pair<std::string, std::string>, double>& baselines) {
    const auto baseline = baselines.find({figure.group, figure.measure});
    // A zero baseline, such as a counter that stayed at 0, would make the division meaningless.
    if (baseline == baselines.end() || baseline->second == 0) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", figure.value / baseline->second);
    return text;
}

void PrintFigures(const std::vector<Figure>& figures) {
    // Baselines need a pass of their own, since a row can sort ahead of its group's baseline.
    std::map<std::pair<std::string, std::string>, double> baselines; // (group, measure) -> value
    for (const Figure& figure : figures) {
        const std::string prefix = figure.group + "/Baseline";
        // The name must end after the prefix or go on with the space that starts a counter name.
        // "G/Baseline hits" counts as a baseline figure, "G/BaselineFast" does not.
        if (!figure.group.empty() && figure.name.compare(0, prefix.size(), prefix) == 0 &&
            (figure.name.size() == prefix.size() || figure.name[prefix.size()] == ' ')) {
            baselines[{figure.group, figure.measure}] = figure.value;
        }
    }
    std::size_t width = 0;
    for (const Figure& figure : figures) {
        width = std::max(width, figure.name.size());
    }
    std::printf("\nFigures (ratio to the baseline of the same run):\n");
    for (const Figure& figure : figures) {
        std::printf("%-*s  %14s  %s\n", int(width), figure.name.c_str(), FormatValue(figure).c_str(),
                    FormatRatio(figure, baselines).c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows from argv, so what remains here is a
    // mistake on the command line.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    FigureCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    PrintFigures(collector.Figures());
    return 0;
}
