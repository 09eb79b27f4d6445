#include "app/GameMain.h"

#include "engine/Runtime.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t stopSignal = 0;

struct GameOptions {
    bool headless = false;
    float fixedDt = 1.f / 60.f;
    double maxSeconds = 0;
    std::uint32_t seed = 1;
    std::string dataDir;
    std::string contentDir = SLINGSHOT_DEFAULT_CONTENT_DIR;
};

Engine::CommandLine DeclareOptions(GameOptions& o) {
    Engine::CommandLine cl;
    cl.Flag("--headless", o.headless, "run without a window, as fast as the machine allows");
    cl.Number("--fixed-dt", o.fixedDt, 0.0005f, 0.5f, "game time per headless frame (default 1/60)");
    cl.Number("--max-seconds", o.maxSeconds, 0.0, 1e7, "end the run after this much game time");
    cl.Integer("--seed", o.seed, "seed of the random generator (default 1)");
    cl.Text("--data-dir", o.dataDir, "DIR", "the persistent data folder");
    cl.Text("--content-dir", o.contentDir, "DIR", "the content folder");
    return cl;
}

} // namespace

int RunGame(int argc, char** argv) {
    GameOptions options;
    Engine::CommandLine commandLine = DeclareOptions(options);
    std::vector<std::string_view> args(argv, argv + argc);
    std::string error;
    if (!commandLine.Parse(args, error)) {
        std::fprintf(stderr, "slingshot: %s\n\nOptions:\n%s", error.c_str(), commandLine.Usage().c_str());
        return 2;
    }

    Engine::Runtime::Options runtimeOptions;
    runtimeOptions.seed = options.seed;
    Engine::Runtime runtime(runtimeOptions);
    if (!runtime.GetPaths().Init(options.dataDir, options.contentDir, error) ||
        !Engine::Log::OpenFile(runtime.GetPaths().LogFile(), error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        return 1;
    }

    std::signal(SIGINT, [](int) { stopSignal = 1; });
    std::signal(SIGTERM, [](int) { stopSignal = 1; });
    runtime.AddStage(Engine::FrameStage::Input, [&runtime](float) {
        if (stopSignal)
            runtime.RequestQuit();
    });

    Engine::Log::Info("Slingshot starting: headless, seed {}, fixed delta {:.4f} s, data folder {}",
                      options.seed, options.fixedDt, runtime.GetPaths().PersistentDataPath().string());
    std::uint64_t frames = runtime.RunHeadless(options.fixedDt, options.maxSeconds);
    Engine::Log::Info("Slingshot stopping after {} frames, {:.2f} s of game time", frames,
                      runtime.GetTime().time);
    runtime.Shutdown();
    return 0;
}
