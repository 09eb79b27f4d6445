#include "app/GameMain.h"

#include "app/Automation.h"
#include "app/GameOptions.h"
#include "app/LostProgress.h"
#include "app/OutsideServicesSetup.h"
#include "app/demos/Demos.h"
#include "engine/Runtime.h"
#include "engine/ads/AdsOverlay.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/audio/Audio.h"
#include "engine/core/CommandLine.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/display/Display.h"
#include "engine/display/UiDisplay.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "game/core/GameBoot.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t stopSignal = 0;

} // namespace

int RunGame(int argc, char** argv) {
    GameOptions options;
    Engine::CommandLine commandLine = options.Declare();
    std::vector<std::string_view> args(argv, argv + argc);
    std::string error;
    if (!commandLine.Parse(args, error)) {
        std::fprintf(stderr, "slingshot: %s\n\n%s", error.c_str(), GameUsage(commandLine).c_str());
        return kExitBadArguments;
    }
    if (options.help) {
        std::printf("%s", GameHelp(commandLine).c_str());
        return kExitOk;
    }
    if (Engine::Status checked = options.Check(); !checked) {
        std::fprintf(stderr, "slingshot: %s\n", checked.Err().Text().c_str());
        return kExitBadArguments;
    }

    Engine::Runtime::Options runtimeOptions;
    runtimeOptions.seed = options.seed;
    Engine::Runtime runtime(runtimeOptions);
    if (!runtime.GetPaths().Init(options.dataDir, options.contentDir, error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        return kExitStartFailed;
    }
    Engine::DataFolderLock lock;
    if (Engine::Status locked = lock.Acquire(runtime.GetPaths().PersistentDataPath()); !locked) {
        std::fprintf(stderr, "slingshot: %s\n", locked.Err().Text().c_str());
        return kExitBadArguments;
    }
    if (!Engine::Log::OpenFile(runtime.GetPaths().LogFile(), error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        return kExitStartFailed;
    }
    if (Tavrine::SaveUtility(runtime.GetPaths().PersistentDataPath())
            .RemoveLeftover(Client::SaveService::fileName))
        Engine::Log::Warning(
            "SaveUtility: removed the temporary save file that an earlier run left when it was killed");
    if (int status = InstallOutsideServices(runtime, options.adsFile, options.headless, error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        return status;
    }

    options.display.headless = options.headless;
    Engine::Display display;
    if (!display.Open(runtime, options.display, runtime.GetPaths().ContentDir(), error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        Engine::Log::Error("Cannot start the display: {}", error);
        return kExitStartFailed;
    }
    // The crowd moves the agents before the animators sample the frame's poses.
    Engine::NavMesh::Install(runtime);
    if (auto loaded = Engine::AnimationWorld::Install(runtime).LoadContent(runtime.GetPaths().ContentDir());
        !loaded) {
        std::fprintf(stderr, "slingshot: %s\n", loaded.Err().Text().c_str());
        Engine::Log::Error("Cannot load the animations: {}", loaded.Err().Text());
        return 1;
    }
    if (const Engine::Status sounds =
            Engine::Audio::Install(runtime, options.headless).LoadContent(runtime.GetPaths().ContentDir());
        !sounds) {
        std::fprintf(stderr, "slingshot: %s\n", sounds.Err().Text().c_str());
        Engine::Log::Error("Cannot load the sounds: {}", sounds.Err().Text());
        return 1;
    }
    Demos::RegisterDemos(runtime.Scenes());
    Engine::UiDisplay ui;
    if (!ui.Open(runtime, display, error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        Engine::Log::Error("Cannot start the interface: {}", error);
        return 1;
    }
    if (auto installed = Engine::AdsOverlay::Install(runtime); !installed) {
        std::fprintf(stderr, "slingshot: %s\n", installed.Err().Text().c_str());
        return 1;
    }
    Automation automation;
    if (!automation.Start(runtime, runtime.GetInput(), options.automation, error)) {
        std::fprintf(stderr, "slingshot: %s\n", error.c_str());
        return 2;
    }
    runtime.AddStage(Engine::FrameStage::ScriptedInput, [&automation](float) { automation.BeforeInput(); });
    if (display.GetWindow()) {
        automation.SetScreenshot([&display](const std::filesystem::path& file, std::string& message) {
            return display.World()->GetRenderer()->Screenshot(file, message);
        });
        runtime.AddStage(Engine::FrameStage::Capture, [&automation](float) { automation.AfterRender(); });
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
    const int lostEvents = ReportLostEvents(runtime);
    ui.Close();
    display.Close();
    runtime.Shutdown();
    const int lostSave = ReportLostSave();
    return lostSave ? lostSave : lostEvents ? lostEvents : status;
}
