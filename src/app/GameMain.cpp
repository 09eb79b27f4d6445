#include "app/GameMain.h"

#include "app/Automation.h"
#include "app/OutsideServicesSetup.h"
#include "app/demos/Demos.h"
#include "engine/Runtime.h"
#include "engine/ads/AdsOverlay.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDisplay.h"
#include "game/core/GameBoot.h"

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
    std::string scene;
    Engine::DisplayOptions display;
    std::string screenshot;
    AutomationOptions automation;
    std::string adsFile;
};

Engine::CommandLine DeclareOptions(GameOptions& o) {
    Engine::CommandLine cl;
    cl.Flag("--headless", o.headless, "run without a window, as fast as the machine allows");
    cl.Number("--fixed-dt", o.fixedDt, 0.0005f, 0.5f, "game time per headless frame (default 1/60)");
    cl.Number("--max-seconds", o.maxSeconds, 0.0, 1e7, "end the run after this much game time");
    cl.Integer("--seed", o.seed, "seed of the random generator (default 1)");
    cl.Text("--data-dir", o.dataDir, "DIR", "the persistent data folder");
    cl.Text("--content-dir", o.contentDir, "DIR", "the content folder");
    cl.Text("--scene", o.scene, "NAME", "load this scene first (for example RenderDemo)");
    cl.Size("--size", o.display.window.width, o.display.window.height,
            "window size in pixels (default 1280x720)");
    cl.Flag("--fullscreen", o.display.window.fullscreen, "fill the screen");
    cl.Text("--screenshot", o.screenshot, "FILE", "write a PNG of the frame shown at --screenshot-at");
    cl.Number("--screenshot-at", o.display.screenshotAt, 0.0, 1e7,
              "engine clock seconds of the screenshot (default 0)");
    o.automation.Declare(cl);
    cl.Text("--ads", o.adsFile, "FILE",
            "advertising test settings (default: ads.json of the content folder)");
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
    if (int status = InstallOutsideServices(runtime, options.adsFile, options.headless, error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        return status;
    }

    options.display.headless = options.headless;
    options.display.screenshot = options.screenshot;
    Engine::Display display;
    if (!display.Open(runtime, options.display, runtime.GetPaths().ContentDir(), error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        Engine::Log::Error("Cannot start the display: {}", error);
        return error.find("--screenshot") != std::string::npos ? 2 : 1;
    }
    // The crowd moves the agents before the animators sample the frame's poses.
    Engine::NavMesh::Install(runtime);
    if (!Engine::AnimationWorld::Install(runtime).LoadContent(runtime.GetPaths().ContentDir(), error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        Engine::Log::Error("Cannot load the animations: {}", error);
        return 1;
    }
    Demos::RegisterDemos(runtime.Scenes());
    Engine::UiDisplay ui;
    if (!ui.Open(runtime, display, error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        Engine::Log::Error("Cannot start the interface: {}", error);
        return 1;
    }
    if (!Engine::AdsOverlay::Install(runtime, error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        return 1;
    }
    Automation automation;
    if (!automation.Start(runtime, runtime.GetInput(), options.automation, error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        return 2;
    }
    runtime.AddStage(Engine::FrameStage::Input, [&automation](float) { automation.BeforeInput(); });
    if (display.GetWindow()) {
        automation.SetScreenshot([&display](const std::filesystem::path& file, std::string& message) {
            return display.World()->GetRenderer()->Screenshot(file, message);
        });
        display.AddOverlay([&automation] { automation.AfterRender(); });
    }
    Client::GameBoot game;
    if (!game.Load(runtime, error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        Engine::Log::Error("Cannot load the game's content: {}", error);
        return 1;
    }
    if (options.scene.empty())
        game.Start(runtime);
    else if (!runtime.Scenes().LoadScene(options.scene)) {
        std::fprintf(stderr, "slingshot: --scene: no scene is called \"%s\"\n", options.scene.c_str());
        return 2;
    }

    std::signal(SIGINT, [](int) { stopSignal = 1; });
    std::signal(SIGTERM, [](int) { stopSignal = 1; });
    runtime.AddStage(Engine::FrameStage::Input, [&runtime](float) {
        if (stopSignal)
            runtime.RequestQuit();
    });

    Engine::Log::Info("Slingshot starting: {}, seed {}, fixed delta {:.4f} s, data folder {}",
                      options.headless ? "headless" : "windowed", options.seed, options.fixedDt,
                      runtime.GetPaths().PersistentDataPath().string());
    std::uint64_t frames = display.Run(options.maxSeconds, options.fixedDt);
    Engine::Log::Info("Slingshot stopping after {} frames, {:.2f} s of game time", frames,
                      runtime.GetTime().time);
    int status = automation.Finish(error);
    if (status != 0)
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
    if (const std::optional<Engine::Error>& failure = runtime.Failure()) {
        std::fprintf(stderr, "slingshot: %s\n", failure->Text().c_str());
        status = 1;
    }
    ui.Close();
    display.Close();
    runtime.Shutdown();
    return status;
}
