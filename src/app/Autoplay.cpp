#include "app/Autoplay.h"

#include "engine/Runtime.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiWorld.h"
#include "game/core/Ballistics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace {

/// The buttons of the screens between levels, in the order the bot looks for them.
constexpr std::array<const char*, 4> kScreenButtons = {"ads.close", "win.next", "fail.restart",
                                                       "lobby.start"};
/// The lobby's upgrade buttons, in the order that wins a tie of prices.
constexpr std::array<const char*, 3> kUpgradeButtons = {"upgrade.damage", "upgrade.hp", "upgrade.units"};
/// The tutorials' darkening overlay: while it shows, only what it leaves uncovered can be pressed.
constexpr const char* kTutorialHider = "tutorial.hider";
/// Enemies this close to one another count as one group for a stone.
constexpr float kGroupRadius = 3;
/// Height above an enemy's feet that a shot aims at.
constexpr float kAimHeight = 0.5f;
/// Aim closer than this to the wanted direction, degrees, is good enough to release.
constexpr double kAimTolerance = 0.5;
constexpr double kMaxAimSeconds = 3;
constexpr int kFramesBeforeDrag = 2;
/// A shot is planned to leave this long after the press, seconds: the camera heads for where the
/// target will be wanted then, while the aim for a release at once closes in on it.
constexpr double kPlanSeconds = 0.6;
/// A plan missed by this much, seconds, is put off by as much again.
constexpr double kReplanSeconds = 0.3;
/// The enemy aimed at is the one found this close to where it was in the frame before, metres.
constexpr float kStillChosen = 1;
/// An enemy's walk is measured over about this long, seconds, so that the rounding of positions
/// in the view does not make it shake.
constexpr double kBaselineSeconds = 0.25;
/// An enemy found this close to where one was, metres, plus its walk since, is taken for it.
constexpr float kSameEnemy = 0.3f;
/// Fastest walk expected, m/s.
constexpr float kMaxWalk = 4;
/// Enemies the ranking has room for from the start, so that a filling field costs no allocation.
constexpr std::size_t kEnemiesReserved = 64;

double WrapDegrees(double d) {
    return std::remainder(d, 360.0);
}

} // namespace

Autoplay::Autoplay(Engine::Runtime& runtime, Engine::Input& input, std::uint32_t seed, AutoplaySkill skill)
    : _runtime(runtime), _input(input), _random(seed), _skill(skill) {
    _baseline.reserve(kEnemiesReserved);
    _recent.reserve(kEnemiesReserved);
    _targets.reserve(kEnemiesReserved);
}

void Autoplay::SetEnabled(bool enabled) {
    if (!enabled && _phase == Phase::Aiming)
        Release();
    _enabled = enabled;
    _reactAt.reset();
}

void Autoplay::BeforeInput() {
    if (!_enabled)
        return;
    if (_clickRelease) {
        _input.Push(Engine::InputEvent::PointerUp(*_clickRelease));
        _clickRelease.reset();
        return;
    }
    _view.Read(_runtime);
    if (_view.state == "Game" && _view.hasSlingshot) {
        PlayLevel();
        return;
    }
    if (_phase == Phase::Aiming)
        Release();
    _newPlay = true;
    PressScreenButton();
}

bool Autoplay::PressScreenButton() {
    Engine::UiWorld* ui = _runtime.Shared().Find<Engine::UiWorld>();
    if (!ui || _input.GetMouseButton(0))
        return false;
    ui->Layout();
    Engine::UiElement* const upgrade = UpgradeToBuy(*ui);
    Engine::UiElement* chosen = upgrade;
    for (std::size_t i = 0; i < kScreenButtons.size() && !chosen; ++i) {
        Engine::UiElement* widget = ui->FindVisible(kScreenButtons[i]);
        if (widget && !Engine::ScriptRunner::CoveredBy(*ui, *widget))
            chosen = widget;
    }
    if (!chosen)
        chosen = TutorialUpgrade(*ui);
    if (!chosen) {
        _reactAt.reset();
        return false;
    }
    if (Reacted()) {
        Press(*chosen);
        _purchases += chosen == upgrade;
    }
    return true;
}

Engine::UiElement* Autoplay::UpgradeToBuy(const Engine::UiWorld& ui) const {
    Engine::UiElement* best = nullptr;
    int bestPrice = 0;
    for (const char* name : kUpgradeButtons) {
        Engine::UiElement* button = ui.FindVisible(name);
        if (!button || Engine::ScriptRunner::CoveredBy(ui, *button))
            continue;
        // The price the button shows; a button that offers a video instead shows none.
        const Engine::SceneObject* price = button->Object().Find("slot.money/slot.price");
        const Engine::UiLabel* label =
            price && price->ActiveInHierarchy() ? price->GetBehaviour<Engine::UiLabel>() : nullptr;
        if (!label)
            continue;
        int value = 0;
        const auto [end, failed] =
            std::from_chars(label->text.data(), label->text.data() + label->text.size(), value);
        if (failed != std::errc() || value > _view.money)
            continue;
        if (!best || value < bestPrice) {
            best = button;
            bestPrice = value;
        }
    }
    return best;
}

Engine::UiElement* Autoplay::TutorialUpgrade(const Engine::UiWorld& ui) const {
    if (!ui.FindVisible(kTutorialHider))
        return nullptr;
    for (const char* name : kUpgradeButtons)
        if (Engine::UiElement* button = ui.FindVisible(name);
            button && !Engine::ScriptRunner::CoveredBy(ui, *button))
            return button;
    return nullptr;
}

void Autoplay::Press(const Engine::UiElement& widget) {
    const glm::vec2 centre = Engine::UiWorld::CanvasOf(widget)->CentrePixel(widget);
    _input.Push(Engine::InputEvent::PointerDown(centre));
    _clickRelease = centre;
    _reactAt.reset();
}

void Autoplay::PlayLevel() {
    if (!_view.launch)
        return;
    const glm::vec3 velocity = _view.launch->velocity;
    const glm::dvec2 aim{glm::degrees(std::atan2(velocity.x, velocity.z)),
                         glm::degrees(std::asin(std::clamp(velocity.y / glm::length(velocity), -1.f, 1.f)))};
    const double now = _runtime.GetTime().time;
    if (_newPlay) {
        _newPlay = false;
        _camera.Reset(aim);
    }
    const double lead = _phase == Phase::Watching ? kPlanSeconds : std::max(0.0, _releaseAt - now);
    const std::optional<Solution> solved = ChooseAim(aim, lead);

    if (_phase == Phase::Watching) {
        // The sling may be pressed in the last moments of the reload: the shot leaves once loaded.
        const bool loading = _view.loaded.empty() && _view.cooldown > 0 && _view.cooldown < kPlanSeconds;
        if ((_view.loaded.empty() && !loading) || !solved) {
            _reactAt.reset();
            return;
        }
        if (!Reacted())
            return;
        const std::optional<glm::vec2> point = FreePoint();
        if (!point)
            return;
        _input.Push(Engine::InputEvent::PointerDown(*point));
        _pointer = *point;
        _phase = Phase::Aiming;
        _error = {Gaussian() * _skill.AimErrorDegrees(), Gaussian() * _skill.AimErrorDegrees()};
        _aimStarted = now;
        _releaseAt = now + std::max(kPlanSeconds, _view.cooldown);
        _framesStretched = 0;
        _chosen = solved->enemy;
        _camera.Press();
        return;
    }

    if (!solved) {
        Release();
        return;
    }
    _chosen = solved->enemy;
    if (!_view.stretched)
        return;
    _camera.See(aim);
    // The scheme unlocks the camera a frame after it shows the sling stretched; a drag before
    // that would be lost.
    if (++_framesStretched < kFramesBeforeDrag)
        return;
    // The wanted aims, their yaw taken the short way round from the present one: for a release
    // now, and for the planned release, which the camera heads for.
    const auto wanted = [&](const Aim& a) {
        return glm::dvec2{aim.x + WrapDegrees(a.yaw + _error.x - aim.x), a.pitch + _error.y};
    };
    const glm::dvec2 off = glm::abs(wanted(solved->now) - aim);
    const bool onTarget = off.x < kAimTolerance && off.y < kAimTolerance;
    if (!_view.loaded.empty() && (onTarget || now - _aimStarted > kMaxAimSeconds)) {
        Release();
        ++_shots;
        return;
    }
    if (now > _releaseAt + kReplanSeconds)
        _releaseAt = now + kReplanSeconds;
    const glm::dvec2 planned = wanted(solved->planned);
    const glm::dvec2 heading = glm::abs(planned - _camera.Target());
    if (_camera.Learning() || (heading.x < kAimTolerance / 2 && heading.y < kAimTolerance / 2))
        return;
    const glm::vec2 drag = _camera.DragFor(planned);
    _pointer += drag;
    _input.Push(Engine::InputEvent::PointerMove(_pointer, drag));
}

std::optional<Autoplay::Solution> Autoplay::ChooseAim(glm::dvec2 aim, double lead) {
    std::vector<Target>& targets = RankTargets();
    // While aiming, the enemy chosen stays the one aimed at as long as it lives.
    if (_phase == Phase::Aiming && _chosen && !targets.empty()) {
        const auto nearest =
            std::min_element(targets.begin(), targets.end(), [&](const Target& a, const Target& b) {
                return glm::distance(a.feet, *_chosen) < glm::distance(b.feet, *_chosen);
            });
        if (glm::distance(nearest->feet, *_chosen) < kStillChosen)
            std::rotate(targets.begin(), nearest, nearest + 1);
    }
    for (const Target& target : targets) {
        const std::optional<Aim> now = LeadAim(*_view.launch, target.position, target.velocity, 0);
        const std::optional<Aim> planned = LeadAim(*_view.launch, target.position, target.velocity, lead);
        if (now && planned && _camera.Reachable({aim.x + WrapDegrees(planned->yaw - aim.x), planned->pitch}))
            return Solution{*now, *planned, target.feet};
    }
    return std::nullopt;
}

std::optional<Autoplay::Aim> Autoplay::SolveAim(const AutoplayView::Launch& launch, const glm::vec3& target) {
    const float speed = glm::length(launch.velocity);
    const glm::vec3 offset = target - launch.from;
    const float distance = std::hypot(offset.x, offset.z);
    const double yaw = glm::degrees(std::atan2(offset.x, offset.z));
    if (speed <= 0 || distance <= 0)
        return std::nullopt;
    // Height above the target where the path crosses its distance, for a launch at `pitch` degrees.
    const auto miss = [&](double pitch) {
        const float p = glm::radians(float(pitch));
        const glm::vec3 direction{std::sin(float(glm::radians(yaw))) * std::cos(p), std::sin(p),
                                  std::cos(float(glm::radians(yaw))) * std::cos(p)};
        const float t = distance / (speed * std::cos(p));
        return Client::BallisticPoint(launch.gravity, launch.from, direction * speed, t).y - target.y;
    };
    // The flattest path that reaches the target: the first pitch of a half-degree scan from below
    // where the path passes over it, refined between that pitch and the one before.
    constexpr double kStep = 0.5, kLowest = -40;
    constexpr int kSteps = 220; // up to 70 degrees
    const auto pitchAt = [](int step) { return kLowest + kStep * step; };
    const auto refine = [&](int step) {
        double low = pitchAt(step - 1), high = pitchAt(step);
        for (int i = 0; i < 20; ++i) {
            const double mid = (low + high) / 2;
            (miss(mid) >= 0 ? high : low) = mid;
        }
        return Aim{yaw, high, distance / (speed * std::cos(glm::radians(high)))};
    };
    // Under downward gravity the miss rises and then falls with the pitch, so the step where the
    // path's closed form first clears the target is the scan's answer once the path itself shows it
    // clears there and not a step before; otherwise the scan walks every step.
    // At its best pitch the path passes reach / (2 g v^2) metres over the target: more than a
    // centimetre under it, no pitch reaches it.
    const double g = -double(launch.gravity.y), v2 = double(speed) * double(speed), d = double(distance);
    const double reach = v2 * v2 - g * (g * d * d + 2 * double(offset.y) * v2);
    if (g > 0 && reach / (2 * g * v2) < -0.01)
        return std::nullopt;
    if (g > 0 && reach >= 0) {
        const double lowest = glm::degrees(std::atan((v2 - std::sqrt(reach)) / (g * d)));
        const int step = std::clamp(int(std::ceil((lowest - kLowest) / kStep)), 1, kSteps);
        if (miss(pitchAt(step)) >= 0 && (step == 1 || miss(pitchAt(step - 1)) < 0))
            return refine(step);
    }
    for (int step = 1; step <= kSteps; ++step)
        if (miss(pitchAt(step)) >= 0)
            return refine(step);
    return std::nullopt;
}

std::optional<Autoplay::Aim> Autoplay::LeadAim(const AutoplayView::Launch& launch, const glm::vec3& target,
                                               const glm::vec3& velocity, double delay) {
    std::optional<Aim> aim = SolveAim(launch, target + velocity * float(delay));
    for (int i = 0; i < 3 && aim; ++i)
        aim = SolveAim(launch, target + velocity * float(delay + aim->seconds));
    return aim;
}

std::vector<Autoplay::Target>& Autoplay::RankTargets() {
    const std::vector<glm::vec3>& enemies = _view.enemies;
    const double now = _runtime.GetTime().time;
    const double elapsed = now - _baselineAt;
    std::vector<Target>& targets = _targets;
    targets.clear();
    if (enemies.empty() || !_view.launch) {
        _baseline.clear();
        _recent.clear();
        return targets;
    }
    const glm::vec3 door = _view.hasDoor ? _view.door : _view.launch->from;
    const auto groupSize = [&](const glm::vec3& p) {
        return std::count_if(enemies.begin(), enemies.end(),
                             [&](const glm::vec3& o) { return glm::distance(o, p) <= kGroupRadius; });
    };
    const bool stone = _view.loaded == "Stone";
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const glm::vec3& enemy = enemies[i];
        // Its walk since the frame before: the nearest enemy seen then, if it is close enough to be it.
        Target target{enemy,
                      enemy + glm::vec3(0, kAimHeight, 0),
                      glm::vec3(0),
                      float(glm::distance(enemy, door)),
                      stone ? int(groupSize(enemy)) : 1,
                      i};
        const auto nearest =
            std::min_element(_baseline.begin(), _baseline.end(), [&](const glm::vec3& a, const glm::vec3& b) {
                return glm::distance(a, enemy) < glm::distance(b, enemy);
            });
        if (nearest != _baseline.end() && elapsed > 0 &&
            glm::distance(*nearest, enemy) < kSameEnemy + kMaxWalk * elapsed)
            target.velocity = (enemy - *nearest) / float(elapsed) * glm::vec3(1, 0, 1);
        targets.push_back(target);
    }
    // Two samples a quarter second apart, so that the walk is always measured over a quarter to half.
    if (now - _recentAt >= kBaselineSeconds || now < _recentAt) {
        std::swap(_baseline, _recent);
        _baselineAt = _recentAt;
        _recent.assign(enemies.begin(), enemies.end());
        _recentAt = now;
    }
    // A total order, so that a plain sort (which needs no buffer) gives the same ranking every time.
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        if (a.group != b.group)
            return a.group > b.group;
        if (a.toDoor != b.toDoor)
            return a.toDoor < b.toDoor;
        return a.index < b.index;
    });
    return targets;
}

std::optional<glm::vec2> Autoplay::FreePoint() const {
    Engine::UiWorld* ui = _runtime.Shared().Find<Engine::UiWorld>();
    const glm::vec2 viewport = ui ? ui->Viewport() : glm::vec2(1280, 720);
    for (const glm::vec2 share :
         {glm::vec2(0.5f, 0.45f), glm::vec2(0.5f, 0.3f), glm::vec2(0.3f, 0.5f), glm::vec2(0.7f, 0.5f)}) {
        const glm::vec2 point = share * viewport;
        if (!ui || !ui->HitTest(point))
            return point;
    }
    return std::nullopt;
}

void Autoplay::Release() {
    _input.Push(Engine::InputEvent::PointerUp(_pointer));
    _phase = Phase::Watching;
    _reactAt.reset();
}

bool Autoplay::Reacted() {
    const double now = _runtime.GetTime().time;
    if (!_reactAt)
        _reactAt = now + _skill.ReactionSeconds();
    return now >= *_reactAt;
}

double Autoplay::Gaussian() {
    // Box-Muller over the generator's raw draws, which every standard library makes alike.
    const double u1 = (double(_random()) + 0.5) / 4294967296.0;
    const double u2 = (double(_random()) + 0.5) / 4294967296.0;
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
}
