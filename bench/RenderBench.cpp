// Frames of the render demonstration at 1280x720 through the whole frame (update, gather, draw,
// present) with 20, 100 and 300 characters on the field; the baseline is the same level without
// characters. Needs a GL context: run under `xvfb-run -a -s '-screen 0 1280x720x24'`, or without any
// X server through SDL's offscreen driver (EGL). Each frame ends with glFinish so the GPU's share is
// counted. Figures: ms_frame and fps (wall clock), draws and triangles per frame.

#include "Figures.h"
#include "app/demos/RenderDemo.h"
#include "engine/Runtime.h"
#include "engine/display/Display.h"
#include "engine/render/RenderWorld.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

void RenderDemoFrames(benchmark::State& state, int characters) {
    if (std::getenv("DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    Engine::Runtime runtime;
    Engine::Display display;
    Engine::DisplayOptions options;
    options.window.width = 1280;
    options.window.height = 720;
    if (const Engine::Status opened = display.Open(runtime, options, SLINGSHOT_CONTENT_DIR); !opened) {
        state.SkipWithError(("no window or GL context: " + opened.Err().Text()).c_str());
        return;
    }
    Demos::RegisterRenderDemo(runtime.Scenes(), {characters, true});
    runtime.Scenes().LoadScene("RenderDemo");
    Engine::Renderer& renderer = *display.World()->GetRenderer();
    for (int i = 0; i < 30; ++i) {
        runtime.Frame(1.0f / 60, 1.0f / 60, true);
    }
    renderer.Finish();
    double seconds = 0;
    double draws = 0;
    double triangles = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runtime.Frame(1.0f / 60, 1.0f / 60, true);
        renderer.Finish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        draws += renderer.Stats().drawCalls;
        triangles += static_cast<double>(renderer.Stats().triangles);
    }
    const double frames = static_cast<double>(state.iterations());
    Bench::SetCounter(state, "ms_frame", seconds * 1000, "ms");
    Bench::SetCounter(state, "fps", frames * frames / seconds, "fps");
    Bench::SetCounter(state, "draws", draws, "draws");
    Bench::SetCounter(state, "triangles", triangles, "triangles");
    display.Close();
    runtime.Shutdown();
}

BENCHMARK_CAPTURE(RenderDemoFrames, Baseline, 0)->Name("Render/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderDemoFrames, Characters20, 20)
    ->Name("Render/Characters20")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderDemoFrames, Characters100, 100)
    ->Name("Render/Characters100")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderDemoFrames, Characters300, 300)
    ->Name("Render/Characters300")
    ->Unit(benchmark::kMillisecond);

} // namespace
