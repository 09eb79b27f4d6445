#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace Engine {

/// Milliseconds per frame over a set of frames, and their share of a 60 Hz frame.
struct FrameFigures {
    std::size_t frames = 0;
    double meanMs = 0;
    double p99Ms = 0; ///< The 99th percentile: 1 frame in 100 takes longer.
    double worstMs = 0;
};

/// The figures of every drawn frame of a run, and of the frames with the battle at its fullest: those
/// with at least 90 % of the most living characters (enemies and the player's own) seen in a frame.
struct FrameSummary {
    FrameFigures all;
    std::optional<FrameFigures> fullest; ///< Absent when no frame had a living character.
    int mostCharacters = 0;
    int leastCharactersOfFullest = 0;
};

/// The figures of frames that took `ms` with `characters` living characters each (matched by index;
/// frames past the shorter list count in `all` only).
FrameSummary SummarizeFrames(const std::vector<double>& ms, const std::vector<int>& characters);

} // namespace Engine
