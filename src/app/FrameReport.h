#pragma once

#include "app/AutoplayView.h"
#include "engine/core/Result.h"
#include "engine/render/FrameTimes.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

/// Times every drawn frame of a run, from the start of its input to the end of its presenting
/// (`finish` waits for the GPU), and counts the living characters after each, outside the time.
class FrameReport {
public:
    FrameReport(Engine::Runtime& runtime, std::function<void()> finish);
    /// Writes the figures to `file` (width x height pixels drawn) and tells them in the log.
    Engine::Status Write(const std::filesystem::path& file, int width, int height) const;

private:
    using Clock = std::chrono::steady_clock;

    Engine::Runtime& _runtime;
    std::function<void()> _finish;
    AutoplayView _view;
    Clock::time_point _start;
    std::vector<double> _ms;
    std::vector<int> _characters;
};
