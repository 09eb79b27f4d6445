/*
 * Condenses the attempts of all campaigns into mean figures and a verdict per level, then writes
 * them as balance.json and index.html. WriteBalanceReport drives the work: it summarises once and
 * hands the same figures to both writers, so the two files agree. The JSON also keeps the raw
 * attempts and the logged error lines, while the page is built from the figures alone, with its
 * charts drawn by SvgChart. A figure of 0 can mean that there was nothing to average, so several
 * charts turn it back into a missing value before drawing.
 */
#include "app/BalanceReport.h"

#include "app/BalanceSvg.h"
#include "game/core/save/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <map>
#include <span>
#include <system_error>

namespace {

// `unit` is the number of steps per whole, not a count of decimals: 1000 keeps three places
// (0.66667 becomes 0.667), 100 keeps two and 10 keeps one.
double Rounded(double v, double unit = 1000) {
    return std::round(v * unit) / unit;
}

/// A value per level from `first` to the last, for a chart.
std::vector<std::optional<double>>
Series(const std::vector<LevelFigures>& levels,
       const std::function<std::optional<double>(const LevelFigures&)>& value) {
    // One entry goes in per level, even when it is empty, because SvgChart matches values to level
    // numbers by position.
    std::vector<std::optional<double>> out;
    for (const LevelFigures& level : levels)
        out.push_back(value(level));
    return out;
}

// Works on one character at a time, so the ampersand of a replacement it has just written is not
// escaped again.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

} // namespace

// Scans every campaign's attempts once for each level in the settings' range. A level nobody
// reached still gets its entry, with zero figures and no verdict, so the result has no holes;
// attempts outside the range are ignored.
std::vector<LevelFigures> SummariseLevels(const BalanceSettings& settings,
                                          const std::vector<CampaignResult>& campaigns) {
    std::vector<LevelFigures> levels;
    for (int number = settings.firstLevel; number <= settings.lastLevel; ++number) {
        LevelFigures f;
        f.level = number;
        int shots = 0, kills = 0, firsts = 0;
        double seconds = 0, door = 0;
        for (const CampaignResult& campaign : campaigns)
            for (const LevelAttempt& a : campaign.attempts) {
                if (a.level != number)
                    continue;
                ++f.attempts;
                shots += a.shots;
                kills += a.kills;
                // The flag counts as 0 or 1, and only the last allowed attempt of a campaign
                // carries it, so this counts campaigns rather than lost attempts.
                f.skipped += a.gaveUp;
                // Time and door health are summed over wins only, since a loss would distort the
                // means that are reported as figures of a win.
                if (a.won) {
                    ++f.wins;
                    seconds += a.seconds;
                    door += a.doorLeft;
                }
                // The lobby figures come from first tries only, so they show how a player arrives
                // at the level. Retries would weigh hard levels more heavily and mix in what was
                // earned or bought in between. The fields hold sums until the division by `firsts`
                // below.
                if (a.attempt == 1) {
                    ++firsts;
                    f.coins += a.moneyBefore;
                    f.experience += a.experienceBefore;
                    f.openUnits += a.openUnitsBefore;
                    f.upgrades += a.upgradesBefore;
                }
            }
        // The cast keeps the division from being done in integers: 2 wins in 3 attempts give 0.667
        // and not 0. Each quotient here falls back to 0 when its divisor is 0.
        f.winRate = f.attempts ? double(f.wins) / f.attempts : 0;
        f.winSeconds = f.wins ? seconds / f.wins : 0;
        f.doorLeftAtWin = f.wins ? door / f.wins : 0;
        // Uses the shots and kills of lost attempts too, unlike the two means above.
        f.shotsPerKill = kills ? double(shots) / kills : 0;
        if (firsts) {
            f.coins /= firsts;
            f.experience /= firsts;
            f.openUnits /= firsts;
            f.upgrades /= firsts;
        }
        // The win rate bar is exclusive and the door bar inclusive: 1 win in 3 attempts (0.333) is
        // too hard, 1 in 2 (0.5) is not, and a level won every time with a mean of exactly 0.9 of
        // the door left is too easy. Without attempts the win rate of 0 says nothing, so the
        // verdict stays empty.
        if (f.attempts && f.winRate < kTooHardWinRate)
            f.verdict = "too hard";
        else if (f.attempts && f.wins == f.attempts && f.doorLeftAtWin >= kTooEasyDoorLeft)
            f.verdict = "too easy";
        levels.push_back(f);
    }
    return levels;
}

nlohmann::json BalanceJson(const BalanceSettings& settings, const std::vector<LevelFigures>& levels,
                           const std::vector<CampaignResult>& campaigns) {
    nlohmann::json json;
    // The inner pair of numbers becomes a two-element array, such as [1, 10], while the pairs that
    // begin with a string become the keys of an object. The two verdict bars are stored as well,
    // so that the verdicts can be understood from the file alone.
    json["settings"] = {{"levels", {settings.firstLevel, settings.lastLevel}},
                        {"passes", settings.passes},
                        {"skill", settings.skill},
                        {"seeds", settings.seeds},
                        {"tooHardBelowWinRate", kTooHardWinRate},
                        {"tooEasyFromDoorLeft", kTooEasyDoorLeft}};
    // Made an array up front, so that a run without levels writes [] instead of leaving the key
    // out. The same holds for the campaigns and errors below.
    json["levels"] = nlohmann::json::array();
    for (const LevelFigures& f : levels)
        json["levels"].push_back({{"level", f.level},
                                  {"attempts", f.attempts},
                                  {"wins", f.wins},
                                  {"skipped", f.skipped},
                                  {"winRate", Rounded(f.winRate)},
                                  {"winSeconds", Rounded(f.winSeconds, 100)},
                                  {"doorLeftAtWin", Rounded(f.doorLeftAtWin)},
                                  {"shotsPerKill", Rounded(f.shotsPerKill)},
                                  {"coins", Rounded(f.coins, 10)},
                                  {"experience", Rounded(f.experience, 10)},
                                  {"openUnits", Rounded(f.openUnits, 10)},
                                  {"upgrades", Rounded(f.upgrades, 10)},
                                  {"verdict", f.verdict}});
    json["campaigns"] = nlohmann::json::array();
    json["errors"] = nlohmann::json::array();
    // The seed is taken from the position, so the campaigns must arrive in seed order, starting
    // with seed 1. Error lines of all campaigns go into one flat list, without their seed.
    for (std::size_t i = 0; i < campaigns.size(); ++i) {
        nlohmann::json attempts = nlohmann::json::array();
        for (const LevelAttempt& a : campaigns[i].attempts)
            attempts.push_back(ToJson(a));
        json["campaigns"].push_back({{"seed", i + 1}, {"attempts", attempts}});
        for (const std::string& e : campaigns[i].errors)
            json["errors"].push_back(e);
    }
    return json;
}

std::string BalanceHtml(const BalanceSettings& settings, const std::vector<LevelFigures>& levels) {
    // The level numbers under every chart, in the same order as the values Series returns.
    std::vector<int> numbers;
    for (const LevelFigures& f : levels)
        numbers.push_back(f.level);
    // A chart of `series` over the levels: bars when `bars`, else lines.
    const auto chart = [&](std::string title, std::string yLabel, std::vector<ChartSeries> series, bool bars,
                           std::optional<double> yMax = std::nullopt,
                           std::optional<double> mark = std::nullopt, std::string markLabel = "") {
        // Leaving out `yMax` lets SvgChart fit the axis to the data, and leaving out `mark` draws
        // no dashed line.
        Chart c;
        c.title = std::move(title);
        c.yLabel = std::move(yLabel);
        c.series = std::move(series);
        c.bars = bars;
        c.yMax = yMax;
        c.mark = mark;
        c.markLabel = std::move(markLabel);
        c.levels = numbers;
        return SvgChart(c);
    };
    // Braces of the style sheet are doubled because fmt reads single ones as placeholders. The
    // placeholders are filled by position, which is why the level range and the seed count are
    // passed twice; a change to the text must keep the arguments in step.
    std::string html = fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Slingshot balance, levels "
        "{}-{}</title>\n<style>body{{font-family:sans-serif;margin:24px;color:#223}}"
        "svg{{margin:8px;background:#fff;border:1px solid #ccd}}table{{border-collapse:collapse}}"
        "td,th{{border:1px solid #ccd;padding:4px 10px;text-align:right}}</style></head><body>\n"
        "<h1>Slingshot balance: levels {}&ndash;{}</h1>\n<p>The bot played {} campaign(s) (seeds 1 to {}) at "
        "skill {:g}, from a fresh save set to level {}, carrying the save from level to level and buying the "
        "cheapest upgrade its coins cover in every lobby; a level lost {} times in a row was skipped. A "
        "level is "
        "<b>too hard</b> when its win rate is under {:g}, <b>too easy</b> when every attempt was won, with "
        "{:g}&nbsp;% or more of the door left on average.</p>\n<div>\n",
        settings.firstLevel, settings.lastLevel, settings.firstLevel, settings.lastLevel, settings.seeds,
        settings.seeds, settings.skill, settings.firstLevel, settings.passes, kTooHardWinRate,
        kTooEasyDoorLeft * 100);
    const auto series = [&](std::string name, std::string color,
                            const std::function<std::optional<double>(const LevelFigures&)>& value) {
        return ChartSeries{std::move(name), std::move(color), Series(levels, value)};
    };
    // The axis is fixed at 0 to 1, so the height of a bar means the same in every report. A level
    // without attempts gets no value, as its stored 0 is not a measured win rate.
    html += chart("Win rate per level", "share of attempts won",
                  {series("win rate", "#3c8dde",
                          [](const LevelFigures& f) {
                              return f.attempts ? std::optional<double>(f.winRate) : std::nullopt;
                          })},
                  true, 1, kTooHardWinRate, fmt::format("too hard under {:g}", kTooHardWinRate));
    html += chart("Level time of a win", "game seconds",
                  {series("mean time to win", "#e0803a",
                          [](const LevelFigures& f) {
                              // The mean is 0 when there was no win, which would read as an
                              // instant one, so the level is left out.
                              return f.wins ? std::optional<double>(f.winSeconds) : std::nullopt;
                          })},
                  true);
    // The three lines share one value axis, so the small upgrade sums are drawn at ten times their
    // size: a mean of 4.5 appears at 45. The series name tells the reader of the factor.
    html += chart(
        "Coins and experience before each level", "coins / experience %",
        {series("coins", "#d4a017", [](const LevelFigures& f) { return f.coins; }),
         series("experience %", "#7a52c7", [](const LevelFigures& f) { return f.experience; }),
         series("upgrade levels x10", "#2e9e5b", [](const LevelFigures& f) { return f.upgrades * 10; })},
        false);
    html += chart("Unlock pace", "items unlocked before the level",
                  {series("items unlocked", "#2e9e5b", [](const LevelFigures& f) { return f.openUnits; })},
                  false);
    html += chart("Door health left at a win", "share of the door's health",
                  {series("door left", "#c0392b",
                          [](const LevelFigures& f) {
                              return f.wins ? std::optional<double>(f.doorLeftAtWin) : std::nullopt;
                          })},
                  true, 1, kTooEasyDoorLeft, fmt::format("too easy from {:g}", kTooEasyDoorLeft));
    html +=
        chart("Shots per kill", "shots released / enemies killed",
              {series("shots per kill", "#566573",
                      [](const LevelFigures& f) {
                          // A 0 stands for no kill, or for no shot, and is left out of the chart.
                          return f.shotsPerKill > 0 ? std::optional<double>(f.shotsPerKill) : std::nullopt;
                      })},
              true);
    html += "</div>\n<h2>Levels out of the curve</h2>\n";
    // The rows are collected first, because the table and its header are written only when some
    // level has a verdict.
    std::string rows;
    for (const LevelFigures& f : levels)
        if (!f.verdict.empty())
            rows += fmt::format(
                "<tr><td>{}</td><td style=\"text-align:left\">{}</td><td>{}/{}</td><td>{:.0f}&nbsp;%</td>"
                "<td>{}</td><td>{:.1f}</td><td>{:.2f}</td></tr>\n",
                f.level, Escaped(f.verdict), f.wins, f.attempts, f.winRate * 100,
                f.wins ? fmt::format("{:.0f}&nbsp;%", f.doorLeftAtWin * 100) : "&ndash;", f.winSeconds,
                f.shotsPerKill);
    html += rows.empty()
                ? "<p>None: every level is within the bars.</p>\n"
                : "<table><tr><th>level</th><th>verdict</th><th>wins</th><th>win rate</th><th>door left</th>"
                  "<th>seconds to win</th><th>shots per kill</th></tr>\n" +
                      rows + "</table>\n";
    // The link is relative and relies on WriteBalanceReport putting both files in one folder under
    // exactly this name.
    html += "<p>The figures of every attempt are in <a "
            "href=\"balance.json\">balance.json</a>.</p>\n</body></html>\n";
    return html;
}

Engine::Status WriteBalanceReport(const std::filesystem::path& folder, const BalanceSettings& settings,
                                  const std::vector<CampaignResult>& campaigns) {
    // With an error code the call reports failure instead of throwing, and a folder that already
    // exists is not an error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return Engine::Error{folder.string(), "", "a folder that can be created", ec.message()};
    const std::vector<LevelFigures> levels = SummariseLevels(settings, campaigns);
    const std::string json = BalanceJson(settings, levels, campaigns).dump(1) + "\n";
    const std::string html = BalanceHtml(settings, levels);
    // The pairs hold pointers, so neither text is copied. The first failed write ends the loop: if
    // balance.json fails, index.html is not attempted, and if index.html fails, the new
    // balance.json stays.
    for (const auto& [name, text] : {std::pair{"balance.json", &json}, std::pair{"index.html", &html}}) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text->data());
        if (Engine::Status written =
                Tavrine::AtomicFile::Write(folder / name, std::span(bytes, text->size()));
            !written)
            return written;
    }
    return {};
}
