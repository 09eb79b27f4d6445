/*
 * Plays a range of levels through a chain of child processes and gathers how each try at a level
 * ended. For each run the parent writes the level into the save, forks, and reads JSON lines from
 * a pipe until the child closes its end. The child runs the game with the bot, and a watcher
 * called every frame cuts what the bot saw into attempts. A run goes on through wins and ordinary
 * losses; it quits when a level is given up or times out, or the last level is won. The level and
 * the loss count return in the closing line, while other progress stays in the save folder.
 */
#include "app/BalanceCampaign.h"

#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <optional>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace {

/// Follows one run of the game frame by frame through what the bot saw, and cuts it into attempts.
class AttemptWatcher {
public:
    // The settings are kept by reference and must outlive the watcher. The losses come from the
    // run before, so a level restarted after a timeout goes on counting towards its limit.
    AttemptWatcher(const CampaignSettings& settings, int level, int lossesSoFar,
                   std::function<void(const LevelAttempt&)> finished)
        : _settings(settings), _level(level), _losses(lossesSoFar), _finished(std::move(finished)) {}

    /// Reads the frame; true once the run should stop.
    bool Frame(const Autoplay& bot, double now) {
        const AutoplayView& view = bot.View();
        if (!_playing) {
            if (view.state == "Lobby" && view.level >= 0) {
                // The bot's purchase count runs over its whole life, so its value at the first
                // lobby frame is the base: 4 then and 6 at the last lobby frame gives 2 purchases.
                if (!_inLobby)
                    _purchasesAtLobby = bot.Purchases();
                _inLobby = true;
                // The record is rebuilt on each lobby frame, so what stands when play starts is
                // the last lobby frame, after the bot's purchases.
                _current = LevelAttempt{};
                _current.level = view.level + 1;
                _current.moneyBefore = view.money;
                _current.experienceBefore = view.experience;
                _current.openUnitsBefore = view.openUnitsCount;
                _current.upgradesBefore =
                    view.upgradeLevels[0] + view.upgradeLevels[1] + view.upgradeLevels[2];
                _current.purchases = bot.Purchases() - _purchasesAtLobby;
            } else if (view.state == "Game" && _inLobby) {
                // Play counts only when it follows a lobby frame. This also keeps the frames after
                // a finished attempt from opening another one before the lobby returns.
                _playing = true;
                _inLobby = false;
                _startedAt = now;
                _shotsAtStart = bot.Shots();
            }
            return false;
        }
        _current.enemies = std::max(_current.enemies, view.released);
        // Kills are the released enemies no longer alive: 10 released with 3 living gives 7. The
        // maximum keeps the count when a later view reports zeros, as it does while play has not
        // begun.
        _current.kills = std::max(_current.kills, view.released - int(view.enemies.size()));
        // Health below zero counts as none, and a maximum of 0 is never divided by. When the door
        // is gone but the state is not yet "Fail", the last share seen stays.
        if (view.hasDoor && view.doorMaxHealth > 0)
            _current.doorLeft = double(std::max(view.doorHealth, 0)) / view.doorMaxHealth;
        else if (view.state == "Fail")
            _current.doorLeft = 0;
        // "None" after play is the win; an empty state, which means no game state at all, ends
        // nothing.
        const bool won = view.state == "None";
        const bool lost = view.state == "Fail" || now - _startedAt > _settings.maxAttemptSeconds;
        if (!won && !lost)
            return false;
        _playing = false;
        _current.won = won;
        _current.seconds = now - _startedAt;
        _current.shots = bot.Shots() - _shotsAtStart;
        // Taken before the count changes: after two losses this is attempt 3, and with a limit of
        // 3 losing it gives the level up.
        _current.attempt = _losses + 1;
        if (won) {
            _losses = 0;
            _current.kills = _current.enemies;
        } else {
            ++_losses;
            _current.gaveUp = _losses >= _settings.attemptsPerLevel;
        }
        _finished(_current);
        // The next level starts with a clean count. The attempt's own number and its gaveUp flag
        // are already stored, and NextLevel still reads that flag to move past the level.
        if (_current.gaveUp)
            _losses = 0;
        _level = _current.level;
        _lastWon = won;
        // A level that ran out of time is still being played: the next run starts it again.
        const bool timedOut = !won && view.state != "Fail";
        // A loss that leaves tries over returns false, so the same process plays the level again
        // from its lobby.
        return _current.gaveUp || timedOut || (won && _level >= _settings.lastLevel);
    }

    int Losses() const { return _losses; }
    /// The level the next run starts at: the one after a win or a skip, else the one lost.
    int NextLevel() const { return _lastWon || _current.gaveUp ? _level + 1 : _level; }

private:
    const CampaignSettings& _settings;
    int _level;
    int _losses;
    std::function<void(const LevelAttempt&)> _finished;
    LevelAttempt _current;
    bool _inLobby = false;
    bool _playing = false;
    bool _lastWon = false;
    double _startedAt = 0;
    int _shotsAtStart = 0;
    int _purchasesAtLobby = 0;
};

/// What a run of the game sent back, one JSON object a line: an attempt, an error line of the log,
/// or at the end the level to go on with.
struct RunReport {
    int nextLevel = 0;
    int losses = 0;
    bool finished = false; ///< The last line came: the run ended as it should.
};

// Writes one object as one line. JSON escapes line breaks inside strings, so even a log message of
// several lines reaches the reader whole. A write may take only part of the text, hence the loop.
void SendLine(int fd, const nlohmann::json& line) {
    const std::string text = line.dump() + "\n";
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n <= 0)
            return;
        sent += std::size_t(n);
    }
}

/// The child's side: one run of the game from the saved level, its attempts sent down `fd`.
[[noreturn]] void PlayRun(const CampaignSettings& settings, int level, int losses, std::uint32_t seed,
                          int fd) {
    // Registered after the fork, so it hears only this child's log, and before the game is made,
    // so errors during its start are sent too.
    Engine::Log::AddListener([fd](Engine::LogLevel logLevel, std::string_view text) {
        if (logLevel == Engine::LogLevel::Error)
            SendLine(fd, {{"error", std::string(text)}});
    });
    GameOptions options;
    options.headless = true;
    options.seed = seed;
    options.dataDir = settings.dataDir.string();
    options.contentDir = settings.contentDir;
    options.automation.autoplay = true;
    options.automation.autoplaySkill = settings.skill;
    int status = 0;
    {
        // The inner block destroys the game before the pipe closes, because _exit runs no
        // destructors. _exit also leaves alone the exit handlers and stdio buffers inherited from
        // the parent.
        GameRuntime game(options);
        if (std::optional<RunFailure> failure = game.Assemble()) {
            SendLine(fd, {{"failed", "the game did not start: " + failure->Text()}});
            ::_exit(1);
        }
        AttemptWatcher watcher(settings, level, losses, [fd](const LevelAttempt& attempt) {
            SendLine(fd, {{"attempt", ToJson(attempt)}});
        });
        game.GetRuntime().AddStage(Engine::FrameStage::ScriptedInput, [&](float) {
            if (watcher.Frame(*game.Bot(), game.GetRuntime().GetTime().time))
                game.GetRuntime().RequestQuit();
        });
        // Exactly one closing line is sent: "failed" with the last failure, or "next" with the
        // level and losses to go on from.
        if (const std::vector<RunFailure> failures = game.Run(); !failures.empty()) {
            SendLine(fd, {{"failed", failures.back().Text()}});
            status = 1;
        } else {
            SendLine(fd, {{"next", watcher.NextLevel()}, {"losses", watcher.Losses()}});
        }
    }
    ::close(fd);
    ::_exit(status);
}

} // namespace

Engine::Status SetSavedLevel(const std::filesystem::path& dataDir, int level) {
    Engine::Paths paths;
    if (Engine::Status ready = paths.Init(dataDir.string(), {}); !ready)
        return ready;
    Tavrine::SaveUtility utility(paths.PersistentDataPath());
    Client::SaveService save = Client::SaveService::Load(utility);
    // The save counts levels from 0, so level 1 is stored as 0.
    save.levelSaves->level = level - 1;
    return save.Save(utility);
}

// Rounding makes the trip through JSON lossy: 12.3456 seconds comes back as 12.35, and a door
// share of 2/3 as 0.667. The campaign's result holds these rounded values.
nlohmann::json ToJson(const LevelAttempt& a) {
    return {{"level", a.level},
            {"attempt", a.attempt},
            {"won", a.won},
            {"gaveUp", a.gaveUp},
            {"seconds", std::round(a.seconds * 100) / 100},
            {"doorLeft", std::round(a.doorLeft * 1000) / 1000},
            {"shots", a.shots},
            {"kills", a.kills},
            {"enemies", a.enemies},
            {"moneyBefore", a.moneyBefore},
            {"experienceBefore", a.experienceBefore},
            {"openUnitsBefore", a.openUnitsBefore},
            {"upgradesBefore", a.upgradesBefore},
            {"purchases", a.purchases}};
}

// The keys must match those of ToJson; a field added to one has to be added to the other.
LevelAttempt AttemptFromJson(const nlohmann::json& j) {
    LevelAttempt a;
    a.level = j.at("level");
    a.attempt = j.at("attempt");
    a.won = j.at("won");
    a.gaveUp = j.at("gaveUp");
    a.seconds = j.at("seconds");
    a.doorLeft = j.at("doorLeft");
    a.shots = j.at("shots");
    a.kills = j.at("kills");
    a.enemies = j.at("enemies");
    a.moneyBefore = j.at("moneyBefore");
    a.experienceBefore = j.at("experienceBefore");
    a.openUnitsBefore = j.at("openUnitsBefore");
    a.upgradesBefore = j.at("upgradesBefore");
    a.purchases = j.at("purchases");
    return a;
}

// Each run of the game is a child process: the game's services are made once per process, so a
// run after another in the same process would find the first one's.
Engine::Result<CampaignResult> PlayCampaign(const CampaignSettings& settings,
                                            const std::function<void(const LevelAttempt&)>& progress) {
    CampaignResult result;
    std::error_code ignored;
    // Deletes everything in the data folder, so it must hold nothing but the campaign's own files.
    // It happens once, before the first run, and later runs find the save of the earlier ones.
    std::filesystem::remove_all(settings.dataDir, ignored);
    int level = settings.firstLevel;
    int losses = 0;
    while (level <= settings.lastLevel) {
        // Names the level the run started at; the run may have won its way past it before failing.
        const auto failed = [&](const std::string& found) {
            return Engine::Error{settings.dataDir.string(), "level " + std::to_string(level),
                                 "a run of the game that ends well", found};
        };
        if (Engine::Status set = SetSavedLevel(settings.dataDir, level); !set)
            return set.Err();
        int fds[2];
        if (::pipe(fds) != 0)
            return failed(std::string("no pipe: ") + std::strerror(errno));
        // Shifts the seed by the attempts finished so far, so that runs differ yet a campaign can
        // be repeated: seed 1 after 3 attempts gives 1 + 3 * 7919 = 23758.
        const std::uint32_t seed = settings.seed + std::uint32_t(result.attempts.size()) * 7919u;
        // Output still buffered at the fork would exist in both processes and could be written
        // twice.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0)
            return failed(std::string("no child process: ") + std::strerror(errno));
        if (child == 0) {
            ::close(fds[0]);
            // Does not return, so the child never reaches the parent's code below.
            PlayRun(settings, level, losses, seed, fds[1]);
        }
        ::close(fds[1]);
        RunReport report;
        std::string failure;
        FILE* in = ::fdopen(fds[0], "r");
        char* line = nullptr;
        std::size_t capacity = 0;
        // Ends when no process holds the write end, which is why the parent closed its copy.
        // Reading to the end before waiting also keeps the child from blocking on a full pipe.
        while (::getline(&line, &capacity, in) > 0) {
            // With exceptions off, a broken line parses to a discarded value that contains no key,
            // so it is skipped.
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.contains("attempt")) {
                result.attempts.push_back(AttemptFromJson(j["attempt"]));
                progress(result.attempts.back());
            } else if (j.contains("error")) {
                result.errors.push_back(j["error"]);
            } else if (j.contains("failed")) {
                failure = j["failed"];
            } else if (j.contains("next")) {
                report = {j["next"], j["losses"], true};
            }
        }
        std::free(line);
        std::fclose(in);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status))
            return failed(fmt::format("the game stopped on signal {} ({})", WTERMSIG(status),
                                      strsignal(WTERMSIG(status))));
        if (!failure.empty())
            return failed(failure);
        // Without a closing line the report still holds level 0, which must not become the next
        // level.
        if (!report.finished || result.attempts.empty())
            return failed("a run that stopped before an attempt ended");
        // Winning or skipping the last level gives a number above it, which ends the loop.
        level = report.nextLevel;
        losses = report.losses;
    }
    return result;
}
