#include "app/Autoplay.h"

#include "engine/Runtime.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/Snapshot.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiWorld.h"
#include "game/components/Idents.h"
#include "game/core/Ballistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

/// The buttons of the screens between levels, in the order the bot looks for them.
constexpr std::array<const char*, 4> kScreenButtons = {"lobby.start", "win.next", "fail.restart",
                                                       "ads.close"};
/// Enemies this close to one another count as one group for a stone.
constexpr float kGroupRadius = 3;
/// Height above an enemy's feet that a shot aims at.
constexpr float kAimHeight = 0.5f;
/// Aim closer than this to the wanted direction, degrees, is good enough to release.
constexpr double kAimTolerance = 0.5;
/// The aim moved less than this since the frame before, degrees: the camera has caught up.
constexpr double kSettled = 0.02;
/// Frames after the press before the first drag, so that the scheme has unlocked the camera.
constexpr int kFramesBeforeDrag = 3;
constexpr int kMaxCorrections = 8;
constexpr double kMaxAimSeconds = 3;
constexpr float kMaxDragPixels = 600;

glm::vec3 Vec3(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

double WrapDegrees(double d) {
    return std::remainder(d, 360.0);
}

} // namespace

Autoplay::Autoplay(Engine::Runtime& runtime, Engine::Input& input, std::uint32_t seed, AutoplaySkill skill)
    : _runtime(runtime), _input(input), _random(seed), _skill(skill) {}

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
    const json snapshot = json::parse(Engine::SnapshotWriter::Build(_runtime));
    const json game = snapshot.value("game", json::object());
    if (game.value("state", "") == "Game" && game.contains("slingshot")) {
        PlayLevel(game);
        return;
    }
    if (_phase == Phase::Aiming)
        Release();
    PressScreenButton();
}

bool Autoplay::PressScreenButton() {
    Engine::UiWorld* ui = Engine::UiWorld::Of(_runtime);
    if (!ui || _input.GetMouseButton(0))
        return false;
    ui->Layout();
    for (const char* name : kScreenButtons) {
        Engine::UiElement* widget = ui->FindVisible(name);
        if (!widget || Engine::ScriptRunner::CoveredBy(*ui, *widget))
            continue;
        if (!Reacted())
            return true;
        const glm::vec2 centre = Engine::UiWorld::CanvasOf(*widget)->CentrePixel(*widget);
        _input.Push(Engine::InputEvent::PointerDown(centre));
        _clickRelease = centre;
        _reactAt.reset();
        return true;
    }
    _reactAt.reset();
    return false;
}

void Autoplay::PlayLevel(const json& game) {
    const json& slingshot = game["slingshot"];
    const json& launch = slingshot["launch"];
    if (launch.is_null())
        return;
    const glm::vec3 velocity = Vec3(launch["velocity"]);
    const Aim aim{glm::degrees(std::atan2(velocity.x, velocity.z)),
                  glm::degrees(std::asin(std::clamp(velocity.y / glm::length(velocity), -1.f, 1.f)))};
    const std::string item = slingshot["loaded"].is_string() ? slingshot["loaded"].get<std::string>() : "";
    const std::optional<glm::vec3> target = ChooseTarget(game, item);
    const double now = _runtime.GetTime().time;

    if (_phase == Phase::Watching) {
        if (item.empty() || slingshot["cooldown"].get<double>() > 0 || !target) {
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
        _corrections = 0;
        _framesAiming = 0;
        _lastAim.reset();
        _sentFrom.reset();
        return;
    }

    if (!target) {
        Release();
        return;
    }
    ++_framesAiming;
    const bool settled = _lastAim && std::abs(WrapDegrees(aim.yaw - _lastAim->yaw)) < kSettled &&
                         std::abs(aim.pitch - _lastAim->pitch) < kSettled;
    _lastAim = aim;
    if (!settled || _framesAiming < kFramesBeforeDrag || slingshot["state"] != "Stretched")
        return;
    if (_sentFrom) {
        // Learns how far a pixel of drag turns the aim, from the last drag and where it settled.
        const glm::vec2 moved{float(WrapDegrees(aim.yaw - _sentFrom->yaw)),
                              float(aim.pitch - _sentFrom->pitch)};
        for (int axis = 0; axis < 2; ++axis)
            if (std::abs(_sent[axis]) >= 3 && std::abs(moved[axis] / _sent[axis]) >= 0.02f)
                _degreesPerPixel[axis] = moved[axis] / _sent[axis];
        _sentFrom.reset();
    }
    const Aim wanted = SolveAim(launch, *target).value_or(Aim{aim.yaw, 45});
    const glm::vec2 error{float(WrapDegrees(wanted.yaw + _error.yaw - aim.yaw)),
                          float(wanted.pitch + _error.pitch - aim.pitch)};
    const bool onTarget = std::abs(error.x) < kAimTolerance && std::abs(error.y) < kAimTolerance;
    if (onTarget || _corrections >= kMaxCorrections || now - _aimStarted > kMaxAimSeconds) {
        Release();
        return;
    }
    const glm::vec2 drag = glm::clamp(error / _degreesPerPixel, -kMaxDragPixels, kMaxDragPixels);
    _pointer += drag;
    _input.Push(Engine::InputEvent::PointerMove(_pointer, drag));
    _sent = drag;
    _sentFrom = aim;
    _lastAim.reset();
    ++_corrections;
}

std::optional<Autoplay::Aim> Autoplay::SolveAim(const json& launch, const glm::vec3& target) {
    const glm::vec3 from = Vec3(launch["from"]);
    const glm::vec3 gravity = Vec3(launch["gravity"]);
    const float speed = glm::length(Vec3(launch["velocity"]));
    const glm::vec3 offset = target - from;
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
        return Client::BallisticPoint(gravity, from, direction * speed, t).y - target.y;
    };
    // The flattest path that reaches the target: the first pitch from below where the path passes
    // over it, refined between that pitch and the one before.
    constexpr double kStep = 0.5;
    double below = -40;
    for (double pitch = below + kStep; pitch <= 70; pitch += kStep) {
        if (miss(pitch) >= 0) {
            double low = below, high = pitch;
            for (int i = 0; i < 20; ++i) {
                const double mid = (low + high) / 2;
                (miss(mid) >= 0 ? high : low) = mid;
            }
            return Aim{yaw, high};
        }
        below = pitch;
    }
    return std::nullopt;
}

std::optional<glm::vec3> Autoplay::ChooseTarget(const json& game, const std::string& item) {
    if (!game.contains("characters") || !game.contains("slingshot"))
        return std::nullopt;
    const json& launch = game["slingshot"]["launch"];
    const glm::vec3 door = game.contains("door") && game["door"].contains("position")
                               ? Vec3(game["door"]["position"])
                               : Vec3(launch["from"]);
    std::vector<glm::vec3> enemies;
    for (const json& c : game["characters"])
        if (c["team"] == Client::Idents::Team::EnemyId)
            enemies.push_back(Vec3(c["position"]));
    if (enemies.empty())
        return std::nullopt;
    const auto groupSize = [&](const glm::vec3& p) {
        return std::count_if(enemies.begin(), enemies.end(),
                             [&](const glm::vec3& o) { return glm::distance(o, p) <= kGroupRadius; });
    };
    const bool stone = item == "Stone";
    const auto better = [&](const glm::vec3& a, const glm::vec3& b) {
        if (stone && groupSize(a) != groupSize(b))
            return groupSize(a) > groupSize(b);
        return glm::distance(a, door) < glm::distance(b, door);
    };
    return *std::min_element(enemies.begin(), enemies.end(), better) + glm::vec3(0, kAimHeight, 0);
}

std::optional<glm::vec2> Autoplay::FreePoint() const {
    Engine::UiWorld* ui = Engine::UiWorld::Of(_runtime);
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
