// The finished game's cost, measured on the real game with the bot playing through the player's
// input. Each case runs the game in a child process (the game's services are made once per
// process) and reports:
// - Game/Headless: game seconds per wall second of the bot playing from a fresh save (level 1 on).
// - Game/SteadyBattle: heap allocations per frame in the battle of the last of the first 27 levels
//   (the fullest of them) once a dozen enemies are on the field, for the whole frame and for the
//   bot's own part of it, over up to ten seconds of play while the battle lasts (the level's end,
//   with its screens and advertising, is not steady play; the frame that ends the battle is counted
//   apart, as closing_allocations). With SLINGSHOT_BENCH_ALLOCATION_STACKS set, it also writes the call stack
//   of each of those allocations to standard error.
// - Game/Rendered: the same battle drawn at 1280x720 uncapped, each frame ended with glFinish:
//   milliseconds per frame (mean and 99th percentile) and their share of 16.7 ms. Needs a GL
//   context: run under `xvfb-run -a -s '-screen 0 1280x720x24'`, or without an X server through
//   SDL's offscreen driver (EGL).
// - Game/StartUp: wall seconds from the start of the run to the first lobby frame, headless and
//   windowed.

#include "AllocationCount.h"
#include "Figures.h"
#include "app/AutoplayView.h"
#include "app/BalanceCampaign.h"
#include "app/GameRuntime.h"
#include "engine/render/FrameTimes.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.f / 60;
/// The level (from 1) whose battle is the fullest of the first 27: a dozen enemies at once.
constexpr int kFullBattleLevel = 27;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

/// Runs `measure` in a child process and returns the figures it wrote, or none when it failed.
template <class F> std::vector<double> InChild(F&& measure) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::vector<double> figures = measure();
        [[maybe_unused]] const ssize_t written =
            ::write(fds[1], figures.data(), figures.size() * sizeof(double));
        ::_exit(figures.empty() ? 1 : 0);
    }
    ::close(fds[1]);
    std::vector<double> figures;
    double value = 0;
    while (::read(fds[0], &value, sizeof value) == sizeof value)
        figures.push_back(value);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? figures : std::vector<double>{};
}

/// Runs `measure` in a child process once per iteration and returns each of its figures summed over
/// the iterations; none, with the benchmark skipped for `failure`, when a run gave no figures.
template <class F>
std::vector<double> SummedOverIterations(benchmark::State& state, const char* failure, F measure) {
    std::vector<double> sums;
    for (auto _ : state) {
        const std::vector<double> figures = InChild(measure);
        if (figures.empty()) {
            state.SkipWithError(failure);
            return {};
        }
        sums.resize(figures.size());
        for (std::size_t i = 0; i < figures.size(); ++i)
            sums[i] += figures[i];
    }
    return sums;
}

/// Assembles the game; false, telling why on standard error, when it cannot start.
bool Assembled(GameRuntime& game) {
    if (const std::optional<RunFailure> failure = game.Assemble()) {
        std::fprintf(stderr, "the game cannot start: %s\n", failure->Text().c_str());
        return false;
    }
    return true;
}

/// The game with the bot on, in a fresh data folder whose save starts at `level` (from 1).
GameOptions BotOptions(bool headless, int level) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("slingshot-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    if (level > 1)
        (void)SetSavedLevel(data, level);
    GameOptions options;
    options.headless = headless;
    options.seed = 8;
    options.dataDir = data.string();
    options.automation.autoplay = true;
    options.display.window.width = 1280;
    options.display.window.height = 720;
    if (!headless && std::getenv("DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return options;
}

/// The level is in play, its door standing.
bool InTheBattle(const AutoplayView& view) {
    return view.state == "Game" && view.subState == 1 && view.hasSlingshot && view.hasDoor &&
           view.doorHealth > 0;
}

/// Plays frames until the level's battle is full: a dozen enemies on the field and the bot in play.
bool PlayIntoTheBattle(GameRuntime& game, bool render) {
    for (int frame = 0; frame < 60 * 120; ++frame) {
        game.GetRuntime().Frame(kDt, kDt, render);
        const AutoplayView& view = game.Bot()->View();
        if (InTheBattle(view) && view.enemies.size() >= 12)
            return true;
    }
    return false;
}

void Headless(benchmark::State& state) {
    const std::vector<double> sums = SummedOverIterations(state, "the game did not run", [] {
        GameRuntime game(BotOptions(true, 1));
        if (!Assembled(game))
            return std::vector<double>{};
        constexpr double kGameSeconds = 300;
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < int(kGameSeconds / kDt); ++frame)
            game.GetRuntime().Frame(kDt, kDt, false);
        return std::vector<double>{kGameSeconds / Seconds(start)};
    });
    if (sums.empty())
        return;
    Bench::SetCounter(state, "game_s_per_wall_s", sums[0], "x");
}

void SteadyBattle(benchmark::State& state) {
    const std::vector<double> sums = SummedOverIterations(state, "the battle did not fill up", [] {
        GameRuntime game(BotOptions(true, kFullBattleLevel));
        if (!Assembled(game) || !PlayIntoTheBattle(game, false))
            return std::vector<double>{};
        // The bot reads and acts in the frame's scripted-input stage; stages around it count its part.
        std::uint64_t beforeBot = 0, bot = 0;
        game.GetRuntime().AddStage(Engine::FrameStage::Input,
                                   [&](float) { beforeBot = Bench::AllocationCount(); });
        game.GetRuntime().AddStage(Engine::FrameStage::ScriptedInput,
                                   [&](float) { bot += Bench::AllocationCount() - beforeBot; });
        constexpr int kMostFrames = 600;
        std::size_t characters = 0;
        int frames = 0;
        std::uint64_t all = 0, closing = 0, botBefore = 0;
        AutoplayView now;
        const bool traced = std::getenv("SLINGSHOT_BENCH_ALLOCATION_STACKS") != nullptr;
        Bench::TraceAllocationStacks(traced);
        for (; frames < kMostFrames; ++frames) {
            const std::uint64_t before = Bench::AllocationCount();
            botBefore = bot;
            game.GetRuntime().Frame(kDt, kDt, false);
            const std::uint64_t made = Bench::AllocationCount() - before;
            // The frame that ends the battle (the door's last hit, or the last enemy's fall) opens
            // the level's end: it is counted on its own. The bot's view was read before the frame's
            // update, so the game is read again as the frame left it.
            Bench::TraceAllocationStacks(false);
            now.Read(game.GetRuntime());
            const bool steady = InTheBattle(now);
            Bench::EndTracedFrame(steady);
            Bench::TraceAllocationStacks(traced);
            if (!steady) {
                closing = made;
                bot = botBefore;
                break;
            }
            all += made;
            characters += game.Bot()->View().enemies.size() + std::size_t(game.Bot()->View().players);
        }
        Bench::TraceAllocationStacks(false);
        if (frames == 0)
            return std::vector<double>{};
        if (traced)
            Bench::PrintAllocationStacks(frames);
        return std::vector<double>{double(all) / frames, double(bot) / frames, double(characters) / frames,
                                   double(frames), double(closing)};
    });
    if (sums.empty())
        return;
    Bench::SetCounter(state, "allocations", sums[0], "per frame");
    Bench::SetCounter(state, "bot_allocations", sums[1], "per frame");
    Bench::SetCounter(state, "game_allocations", sums[0] - sums[1], "per frame");
    Bench::SetCounter(state, "characters", sums[2], "characters");
    Bench::SetCounter(state, "frames", sums[3], "frames of the battle measured");
    Bench::SetCounter(state, "closing_allocations", sums[4], "in the frame that ended the battle");
}

void Rendered(benchmark::State& state) {
    const std::vector<double> sums =
        SummedOverIterations(state, "no window or GL context, or the battle did not fill up", [] {
            GameRuntime game(BotOptions(false, kFullBattleLevel));
            if (!Assembled(game) || !game.GetDisplay().World() || !PlayIntoTheBattle(game, true))
                return std::vector<double>{};
            Engine::Renderer& renderer = *game.GetDisplay().World()->GetRenderer();
            renderer.Finish();
            std::vector<double> ms;
            std::vector<int> characters;
            for (int frame = 0; frame < 600; ++frame) {
                const Clock::time_point start = Clock::now();
                game.GetRuntime().Frame(kDt, kDt, true);
                renderer.Finish();
                ms.push_back(Seconds(start) * 1000);
                characters.push_back(int(game.Bot()->View().enemies.size()) + game.Bot()->View().players);
            }
            const Engine::FrameFigures all = Engine::SummarizeFrames(ms, characters).all;
            double meanCharacters = 0;
            for (const int count : characters)
                meanCharacters += double(count) / double(characters.size());
            return std::vector<double>{all.meanMs, all.p99Ms, meanCharacters};
        });
    if (sums.empty())
        return;
    Bench::SetCounter(state, "ms_frame", sums[0], "ms");
    Bench::SetCounter(state, "ms_frame_p99", sums[1], "ms");
    Bench::SetCounter(state, "share_of_16.7ms", sums[0] / (1000.0 / 60), "share");
    Bench::SetCounter(state, "p99_share_of_16.7ms", sums[1] / (1000.0 / 60), "share");
    Bench::SetCounter(state, "characters", sums[2], "characters");
}

void StartUp(benchmark::State& state, bool headless) {
    const std::vector<double> sums = SummedOverIterations(state, "no lobby frame", [headless] {
        const Clock::time_point start = Clock::now();
        GameRuntime game(BotOptions(headless, 1));
        if (!Assembled(game))
            return std::vector<double>{};
        const double assembled = Seconds(start);
        for (int frame = 0; frame < 600; ++frame) {
            game.GetRuntime().Frame(kDt, kDt, !headless);
            if (game.Bot()->View().state == "Lobby")
                return std::vector<double>{Seconds(start), assembled};
        }
        return std::vector<double>{};
    });
    if (sums.empty())
        return;
    Bench::SetCounter(state, "to_lobby_s", sums[0], "s");
    Bench::SetCounter(state, "assembly_s", sums[1], "s");
}

} // namespace

BENCHMARK(Headless)->Name("Game/Headless")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SteadyBattle)->Name("Game/SteadyBattle")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Rendered)->Name("Game/Rendered")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(StartUp, Headless, true)
    ->Name("Game/StartUpHeadless")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, Windowed, false)
    ->Name("Game/StartUpWindowed")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
