/*
 * Runs the balance command: it reads the options, plays one campaign per seed and has the report
 * written. The configuration is loaded before `--levels` is parsed, because the number of levels
 * bounds that range. PlayCampaign calls back with attempts, which move the progress bar on
 * standard error; its results are gathered in seed order for WriteBalanceReport. Wrong arguments
 * end with status 2, a failed load, campaign or write with status 1.
 */
#include "app/BalanceTool.h"

#include "app/BalanceCampaign.h"
#include "app/BalanceReport.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "game/core/config/Config.h"
#include "game/core/config/ConfigLoader.h"

#include <charconv>
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: slingshot balance [--levels A-B] [--passes N] [--skill S] [--seeds K] [--out DIR] [--content-dir "
    "DIR]\n"
    "  --levels A-B   the levels to play, counted from 1 (default: every level); A alone is one level\n"
    "  --passes N     losses of one level after which a campaign skips it, 1 to 100 (default 3)\n"
    "  --skill S      the bot's skill, 0 to 1 (default 1)\n"
    "  --seeds K      campaigns to play, seeded 1 to K, 1 to 1000 (default 3)\n"
    "  --out DIR      where balance.json and index.html are written (default: balance)\n";

// Hands the status back so that a caller can print and leave in one `return`.
int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "slingshot balance: %s\n", message.c_str());
    return status;
}

/// The first and last level of "A-B" or "A", both within 1..count and A <= B; the error says what is wrong.
Engine::Result<std::pair<int, int>> ParseLevels(std::string_view text, int count) {
    const auto refused = [&](std::string expected) {
        return Engine::Error{"--levels", "", std::move(expected), fmt::format("\"{}\"", text)};
    };
    int first = 0;
    int last = 0;
    // The whole part has to be a number: from_chars stops at the first character it cannot use, so
    // "3x" is caught by comparing `end`. A number too large for an int is refused through the
    // error code.
    const auto number = [](std::string_view part, int& value) {
        const auto [end, failed] = std::from_chars(part.data(), part.data() + part.size(), value);
        return failed == std::errc() && end == part.data() + part.size() && !part.empty();
    };
    // Splits at the first dash: "3-7" gives 3 and 7, while "4" has none and uses the same text for
    // both ends. "-3" leaves the first part empty and is refused.
    const std::size_t dash = text.find('-');
    const std::string_view a = text.substr(0, dash);
    const std::string_view b = dash == std::string_view::npos ? a : text.substr(dash + 1);
    if (!number(a, first) || !number(b, last))
        return refused("A-B or A with whole numbers");
    // Three tests bound both ends, since `first` cannot exceed `last`. With 10 levels, "8-12"
    // fails on the second.
    if (first < 1 || last > count || first > last)
        return refused(fmt::format("levels from 1 to {} with A <= B", count));
    return std::pair(first, last);
}

/// The terminal's progress bar, redrawn on one line after every attempt.
void ShowProgress(int done, int total, int seed, int seeds, const LevelAttempt& attempt) {
    constexpr int kWidth = 30;
    // 7 of 20 levels give 7 * 30 / 20 = 10 marks and 20 dots. The cap matters because a negative
    // count of dots would turn into a huge string length; a total of 0 shows a full bar.
    const int filled = total ? std::min(kWidth, done * kWidth / total) : kWidth;
    // The carriage return goes back to the start of the line, and the spaces at the end cover what
    // a slightly longer text left there.
    std::fprintf(stderr, "\r[%s%s] %3d%%  campaign %d/%d  level %d %s in %.0f s   ",
                 std::string(filled, '#').c_str(), std::string(kWidth - filled, '.').c_str(),
                 total ? done * 100 / total : 100, seed, seeds, attempt.level,
                 attempt.won      ? "won"
                 : attempt.gaveUp ? "skipped"
                                  : "lost",
                 attempt.seconds);
    std::fflush(stderr);
}

} // namespace

int RunBalanceTool(int argc, char** argv) {
    std::string levels;
    std::uint32_t passes = 3;
    std::uint32_t seeds = 3;
    double skill = 1;
    std::string out = "balance";
    std::string contentDir = SLINGSHOT_DEFAULT_CONTENT_DIR;
    // Each option is tied to a variable that already holds its default, which stays when the
    // option is not given.
    Engine::CommandLine commandLine;
    commandLine.Text("--levels", levels, "A-B", "the levels to play");
    commandLine.Integer("--passes", passes, "losses of a level before a campaign skips it");
    commandLine.Number("--skill", skill, 0.0, 1.0, "the bot's skill");
    commandLine.Integer("--seeds", seeds, "campaigns to play");
    commandLine.Text("--out", out, "DIR", "the report's folder");
    commandLine.Text("--content-dir", contentDir, "DIR", "the content folder");
    if (Engine::Status parsed = commandLine.Parse(std::vector<std::string_view>(argv + 1, argv + argc));
        !parsed)
        return Fail(2, parsed.Err().Text() + "\n" + kUsage);
    // Checked here because the Integer options are declared without a range, unlike the skill. The
    // limits also ensure that the conversions to int below lose nothing.
    if (passes < 1 || passes > 100)
        return Fail(2, fmt::format("--passes: expected 1 to 100, found {}\n{}", passes, kUsage));
    if (seeds < 1 || seeds > 1000)
        return Fail(2, fmt::format("--seeds: expected 1 to 1000, found {}\n{}", seeds, kUsage));
    if (out.empty())
        return Fail(2, std::string("--out: expected a folder, found nothing\n") + kUsage);
    Engine::Result<Client::Config> config = Client::ConfigLoader::Load(contentDir);
    if (!config)
        return Fail(1, "the levels come from the configuration: " + config.Err().Text());
    BalanceSettings settings;
    // The level count serves twice: as the default last level, and as the upper limit for
    // ParseLevels before the parsed range replaces it.
    settings.lastLevel = int(config->level.levels.size());
    if (!levels.empty()) {
        const Engine::Result<std::pair<int, int>> range = ParseLevels(levels, settings.lastLevel);
        if (!range)
            return Fail(2, range.Err().Text() + "\n" + kUsage);
        std::tie(settings.firstLevel, settings.lastLevel) = *range;
    }
    settings.passes = int(passes);
    settings.skill = skill;
    settings.seeds = int(seeds);

    // The game's own log lines go to each campaign's log file; the terminal shows the progress.
    Engine::Log::SetConsoleEnabled(false);
    // Each campaign plays in a data folder of its own, kept only when it fails (to read its log).
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / fmt::format("slingshot-balance-{}", ::getpid());
    std::vector<CampaignResult> campaigns;
    const int levelsPerCampaign = settings.lastLevel - settings.firstLevel + 1;
    // Counts levels, not attempts: 10 levels with 3 seeds make 30.
    const int total = levelsPerCampaign * settings.seeds;
    int done = 0;
    for (int seed = 1; seed <= settings.seeds; ++seed) {
        CampaignSettings campaign;
        campaign.firstLevel = settings.firstLevel;
        campaign.lastLevel = settings.lastLevel;
        campaign.attemptsPerLevel = settings.passes;
        campaign.skill = settings.skill;
        campaign.seed = std::uint32_t(seed);
        // The process id in the parent's name keeps runs at the same time apart, and the seed
        // keeps the campaigns of one run apart.
        campaign.dataDir = scratch / fmt::format("seed-{}", seed);
        campaign.contentDir = contentDir;
        Engine::Result<CampaignResult> played = PlayCampaign(campaign, [&](const LevelAttempt& attempt) {
            // The bar advances only when a level is settled by a win or by giving up; a lost
            // attempt that will be repeated redraws it at the same place.
            done += attempt.won || attempt.gaveUp;
            ShowProgress(done, total, seed, settings.seeds, attempt);
        });
        // One failed campaign ends the run without a report. The console log is turned back on
        // before leaving, as on the normal way out, and the scratch folder is not removed.
        if (!played) {
            Engine::Log::SetConsoleEnabled(true);
            return Fail(1, fmt::format("\ncampaign {}: {} (its data folder, with the game's log, is kept)",
                                       seed, played.Err().Text()));
        }
        // The position in this list is what BalanceJson turns back into the seed.
        campaigns.push_back(std::move(*played));
    }
    // The results are in memory by now, so a scratch folder that cannot be removed does not stop
    // the report.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    Engine::Log::SetConsoleEnabled(true);
    // Ends the line that the progress bar kept redrawing.
    std::fprintf(stderr, "\n");
    if (Engine::Status written = WriteBalanceReport(out, settings, campaigns); !written)
        return Fail(1, written.Err().Text());
    std::printf("wrote %s and %s\n", (std::filesystem::path(out) / "balance.json").string().c_str(),
                (std::filesystem::path(out) / "index.html").string().c_str());
    return 0;
}
