/*
 * Measures how long each frame takes and turns the samples into a JSON file and a log line. The
 * constructor hooks two stages of the runtime: Input notes the clock, and Present calls `_finish`,
 * stores the elapsed milliseconds and then counts the characters. Both vectors gain one entry per
 * frame, so the same index in each speaks of the same frame. Write summarizes them once and
 * formats that one summary twice, so the log and the file agree.
 */
#include "app/FrameReport.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// About 16.67 ms. A mean of 8.33 ms gives a share of 0.50, and a share above 1 means the frame
// took longer than 1/60 s.
constexpr double kFrameBudgetMs = 1000.0 / 60;
nlohmann::json Json(const Engine::FrameFigures& figures) {
    return {{"frames", figures.frames},
            {"meanMs", figures.meanMs},
            {"p99Ms", figures.p99Ms},
            {"worstMs", figures.worstMs},
            {"meanShareOfFrame", figures.meanMs / kFrameBudgetMs},
            {"p99ShareOfFrame", figures.p99Ms / kFrameBudgetMs}};
}

std::string Line(const Engine::FrameFigures& figures) {
    return fmt::format("{} frames, mean {:.2f} ms ({:.2f} of 16.7 ms), 99th percentile {:.2f} ms ({:.2f})",
                       figures.frames, figures.meanMs, figures.meanMs / kFrameBudgetMs, figures.p99Ms,
                       figures.p99Ms / kFrameBudgetMs);
}

/// The summary as JSON text (milliseconds and shares of 1/60 s), with the drawing size and the
/// llvmpipe thread count asked for (LP_NUM_THREADS; null when unset).
std::string FrameReportJson(const Engine::FrameSummary& summary, int width, int height, const char* threads) {
    nlohmann::json report = {{"frameBudgetMs", kFrameBudgetMs},
                             {"size", {width, height}},
                             {"llvmpipeThreads", threads ? nlohmann::json(threads) : nlohmann::json()},
                             {"all", Json(summary.all)},
                             {"mostCharacters", summary.mostCharacters}};
    // The key is written in both cases, as an object or as null, so a reader of the file can count
    // on finding it.
    if (summary.fullest) {
        report["fullest"] = Json(*summary.fullest);
        report["fullest"]["leastCharacters"] = summary.leastCharactersOfFullest;
    } else {
        report["fullest"] = nullptr;
    }
    return report.dump(2) + "\n";
}

/// One line for the log and the console.
std::string FrameReportLine(const Engine::FrameSummary& summary) {
    std::string line = "Frames drawn: " + Line(summary.all);
    if (summary.fullest)
        line += fmt::format("; the fullest battle ({} to {} living characters): {}",
                            summary.leastCharactersOfFullest, summary.mostCharacters, Line(*summary.fullest));
    return line;
}

} // namespace

FrameReport::FrameReport(Engine::Runtime& runtime, std::function<void()> finish)
    : _runtime(runtime), _finish(std::move(finish)) {
    // Both stages capture `this`, so the report must stay at its address for as long as the
    // runtime draws frames.
    runtime.AddStage(Engine::FrameStage::Input, [this](float) { _start = Clock::now(); });
    runtime.AddStage(Engine::FrameStage::Present, [this](float) {
        _finish();
        // The clock is read before the view, which keeps the cost of counting out of the sample.
        _ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - _start).count());
        _view.Read(_runtime);
        _characters.push_back(int(_view.enemies.size()) + _view.players);
    });
}

Engine::Status FrameReport::Write(const std::filesystem::path& file, int width, int height) const {
    const Engine::FrameSummary summary = Engine::SummarizeFrames(_ms, _characters);
    Engine::Log::Info("{}", FrameReportLine(summary));
    return Engine::WriteTextFile(file,
                                 FrameReportJson(summary, width, height, std::getenv("LP_NUM_THREADS")));
}
