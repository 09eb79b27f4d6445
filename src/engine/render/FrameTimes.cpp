/*
 * Reduces per-frame times to a mean, a 99th percentile and a worst time, first for the whole run
 * and then for the frames whose character count comes near the run's peak.
 */
#include "engine/render/FrameTimes.h"

#include <algorithm>

namespace Engine {
namespace {

FrameFigures Figures(std::vector<double> ms) {
    FrameFigures figures;
    figures.frames = ms.size();
    if (ms.empty())
        return figures;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (const double m : ms)
        sum += m;
    figures.meanMs = sum / double(ms.size());
    // The nearest-rank percentile: the smallest time that 99 % of the frames do not exceed.
    const std::size_t rank = (ms.size() * 99 + 99) / 100;
    // The rank counts from 1: 200 frames give 19899 / 100 = 198, so ms[197], and a single frame
    // gives rank 1.
    figures.p99Ms = ms[rank - 1];
    figures.worstMs = ms.back();
    return figures;
}

} // namespace

FrameSummary SummarizeFrames(const std::vector<double>& ms, const std::vector<int>& characters) {
    FrameSummary summary;
    // Figures sorts its own copy, so `ms` stays in frame order for the index matching below.
    summary.all = Figures(ms);
    for (const int count : characters)
        summary.mostCharacters = std::max(summary.mostCharacters, count);
    if (summary.mostCharacters == 0)
        return summary;
    summary.leastCharactersOfFullest = (summary.mostCharacters * 9 + 9) / 10; // 90 %, rounded up
    std::vector<double> fullest;
    for (std::size_t i = 0; i < ms.size() && i < characters.size(); ++i)
        if (characters[i] >= summary.leastCharactersOfFullest)
            fullest.push_back(ms[i]);
    summary.fullest = Figures(std::move(fullest));
    return summary;
}

} // namespace Engine
