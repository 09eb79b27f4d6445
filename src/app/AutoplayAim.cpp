#include "app/AutoplayAim.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace {

/// A step smaller than this, degrees per frame, is the camera at rest (the aim is shown to the
/// millimetre of a launch velocity of some 20 m/s, a few thousandths of a degree).
constexpr double kAtRest = 0.01;
/// A drag that turns the target by at least this much, degrees, teaches the degrees per pixel.
constexpr double kLargeDrag = 2;
/// Frames after a drag before the aims show the easing it started: the camera takes a drag a
/// frame or two later, and a prediction needs three aims after that.
constexpr int kFramesToShow = 5;
/// An aim this far from its target, degrees, that steps less than this share of the way left in
/// a frame (the easing covers several times as much), is held at a limit.
constexpr double kShortOfTarget = 0.3;
constexpr double kHeldShare = 0.01;
/// Two stops closer than this, degrees, are at the same place.
constexpr double kSamePlace = 0.2;
constexpr float kMaxDragPixels = 600;

} // namespace

void AutoplayAim::Reset(glm::dvec2 aim) {
    _target = aim;
    _aims = {aim, aim, aim};
    _seen = 0;
    _stillFrames = {0, 0};
    _sinceDrag = kFramesToShow;
    _learning = false;
    _low = {-360, -90};
    _high = {360, 90};
    _heldSide = {0, 0};
}

void AutoplayAim::Press() {
    // The camera was locked since the last shot (perhaps in the middle of an easing) and unlocks a
    // frame or two after the press: only the frames after that show whether it rests.
    _sinceDrag = 0;
    _stillFrames = {0, 0};
}

void AutoplayAim::See(glm::dvec2 aim) {
    const glm::dvec2 step = aim - _aims[2];
    _aims = {_aims[1], _aims[2], aim};
    ++_seen;
    ++_sinceDrag;
    if (_learning && _seen >= kFramesToShow)
        if (const std::optional<glm::dvec2> resting = Resting()) {
            for (int axis = 0; axis < 2; ++axis) {
                const double moved = (*resting)[axis] - _learnFrom[axis];
                const double expected = _learnDrag[axis] * _degreesPerPixel[axis];
                // A turn of under half what was expected may have met a limit: it teaches nothing.
                if (!_learned[axis] && std::abs(expected) >= kLargeDrag && moved / expected >= 0.5) {
                    _degreesPerPixel[axis] = moved / _learnDrag[axis];
                    _learned[axis] = true;
                }
            }
            _learning = false;
        }
    for (int axis = 0; axis < 2; ++axis) {
        // Easing covers some share of what is left each frame; an aim that all but stopped while
        // still well short of its target is held by a limit.
        const double short_ = _target[axis] - aim[axis];
        const bool held =
            std::abs(short_) > kShortOfTarget && std::abs(step[axis]) < std::abs(short_) * kHeldShare;
        _stillFrames[axis] = held ? _stillFrames[axis] + 1 : 0;
        if (_stillFrames[axis] < 3 || _sinceDrag < kFramesToShow)
            continue;
        // The learned degrees per pixel are a little off, or a limit holds the aim: the camera
        // heads for where it stopped, and a second stop at the same place, short the same way,
        // is a limit.
        const int side = short_ > 0 ? 1 : -1;
        if (_heldSide[axis] == side && std::abs(_heldAt[axis] - aim[axis]) < kSamePlace)
            (side > 0 ? _high : _low)[axis] = aim[axis];
        _heldSide[axis] = side;
        _heldAt[axis] = aim[axis];
        _target[axis] = aim[axis];
        _stillFrames[axis] = 0;
    }
}

std::optional<glm::dvec2> AutoplayAim::Resting() const {
    glm::dvec2 resting;
    for (int axis = 0; axis < 2; ++axis) {
        const double before = _aims[1][axis] - _aims[0][axis];
        const double last = _aims[2][axis] - _aims[1][axis];
        if (std::abs(last) < kAtRest) {
            resting[axis] = _aims[2][axis];
            continue;
        }
        // Easing by a fixed share each frame makes the steps a geometric series: what is left is
        // the last step times r / (1 - r).
        const double ratio = last / before;
        if (!(ratio > 0.5 && ratio < 0.99))
            return std::nullopt;
        resting[axis] = _aims[2][axis] + last * ratio / (1 - ratio);
    }
    return resting;
}

glm::vec2 AutoplayAim::DragFor(glm::dvec2 wanted) {
    const glm::vec2 drag =
        glm::clamp(glm::vec2((wanted - _target) / _degreesPerPixel), -kMaxDragPixels, kMaxDragPixels);
    const glm::dvec2 turn = glm::dvec2(drag) * _degreesPerPixel;
    const bool large = std::abs(turn.x) >= kLargeDrag || std::abs(turn.y) >= kLargeDrag;
    if (!_learning && large && !(_learned[0] && _learned[1])) {
        _learning = true;
        _learnFrom = _target;
        _learnDrag = drag;
        _seen = 0;
    }
    _target += turn;
    _stillFrames = {0, 0};
    _sinceDrag = 0;
    return drag;
}

bool AutoplayAim::Reachable(glm::dvec2 aim) const {
    return aim.x >= _low.x && aim.x <= _high.x && aim.y >= _low.y && aim.y <= _high.y;
}
