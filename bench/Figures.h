#pragma once

// Figures of the benchmark runner (bench/Main.cpp).
//
// Every benchmark is a figure: its time per iteration. Every counter set with `Bench::SetCounter` is a
// figure too, named "<benchmark> <counter>", with the unit given there.
//
// Baselines. A benchmark is named "<group>/<case>". The baseline of every figure of a group is the
// same figure of the benchmark "<group>/Baseline" (its time, or its counter of the same name), measured
// in the same run. The runner prints each figure's ratio to its baseline as "1.31x" (above 1: slower or
// more than the baseline); a figure whose group has no baseline, or whose baseline is 0, prints "-".
// Baselines print their own line with "1.00x". Benchmarks take no arguments: write the size into the
// name ("Ecs/Iterate2/Filter100k") so that the group stays "<group>".

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <string_view>

namespace Bench {

/// Units of the counters, by counter name.
inline std::map<std::string, std::string, std::less<>>& CounterUnits() {
    static std::map<std::string, std::string, std::less<>> units;
    return units;
}

/// Reports `total` over the whole run of the benchmark as a figure per iteration, in `unit`.
inline void SetCounter(benchmark::State& state, const std::string& name, double total,
                       std::string_view unit) {
    CounterUnits()[name] = std::string(unit);
    state.counters[name] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

} // namespace Bench
