#pragma once

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Engine {

/// One key of a curve: a value at a time of the clip.
struct AnimationKey {
    float time = 0;     ///< Seconds from the clip's start. [Limit: 0 to the clip's length]
    glm::vec3 value{0}; ///< Euler degrees (rotation keys) or metres (position keys).
};

/// The stretch of a curve from one key to the next, ready to sample: its ends (a looping curve's
/// times shifted by whole loops where it wraps) and the curve's slopes there.
struct CurveSegment {
    float startTime = 0;
    float endTime = 0;
    glm::vec3 start{0};
    glm::vec3 end{0};
    glm::vec3 startSlope{0};
    glm::vec3 endSlope{0};
};

/// The motion of one bone, relative to its rest pose: rotation keys turn it from its rest
/// rotation, position keys move it from its rest position. A bone without keys of a kind stays
/// at rest in that respect.
struct BoneTrack {
    std::string bone; ///< The bone's name ("Hips", "LeftUpperArm", "MountBody", ...).
    std::vector<AnimationKey> rotation;
    std::vector<AnimationKey> position;
    /// The segments of each curve, made by AnimationClip::Prepare: the one before the first key
    /// first, then the one after each key.
    std::vector<CurveSegment> rotationSegments;
    std::vector<CurveSegment> positionSegments;
};

/// A named call made when the clip's time passes `time`: once per loop of a looping clip.
struct AnimationEventDef {
    float time = 0;       ///< Seconds from the clip's start. [Limit: 0 to the clip's length]
    std::string function; ///< Name of the handler called ("OnSwordAttack").
};

/// A keyframed motion. Curves pass smoothly through their keys (clamped cubic: no overshoot
/// past a key that is a peak); a looping clip wraps from its last key back to its first.
struct AnimationClip {
    std::string name;
    float length = 1; ///< Seconds. [Limit: > 0]
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<AnimationEventDef> events; ///< In time order.

    /// Time within the clip for a state that has played `time` seconds: wrapped when looping,
    /// held at the end otherwise.
    float LocalTime(double time) const;
    /// The rotation offset of `track` at clip time `t`.
    glm::quat SampleRotation(const BoneTrack& track, float t) const;
    /// The position offset of `track` at clip time `t`.
    glm::vec3 SamplePosition(const BoneTrack& track, float t) const;
    /// Calls `fire` for every event passed while the state time goes from `from` to `to`
    /// (from inclusive, to exclusive), in order, once per loop passed.
    template <class F> void EventsBetween(double from, double to, F&& fire) const;
    /// Makes the segments of every curve for the present `length` and `loop`, so that sampling
    /// finds its segment's slopes ready. Until it is called again after either changes, sampling
    /// works them out each time.
    void Prepare();

private:
    glm::vec3 SampleCurve(const std::vector<AnimationKey>& keys, const std::vector<CurveSegment>& segments,
                          float t) const;
    /// The segment that starts at key `i` (-1: the one before the first key of a loop).
    CurveSegment SegmentAt(const std::vector<AnimationKey>& keys, int i) const;
    bool Prepared() const { return _preparedLength == length && _preparedLoop == loop; }

    float _preparedLength = 0; ///< No length is 0: nothing prepared yet.
    bool _preparedLoop = false;
};

template <class F> void AnimationClip::EventsBetween(double from, double to, F&& fire) const {
    if (events.empty() || !(to > from)) {
        return;
    }
    if (!loop) {
        for (const AnimationEventDef& event : events) {
            if (event.time >= from && event.time < to) {
                fire(event);
            }
        }
        return;
    }
    const double cycle = length;
    for (double start = std::floor(from / cycle) * cycle; start < to; start += cycle) {
        for (const AnimationEventDef& event : events) {
            const double at = start + event.time;
            if (at >= from && at < to) {
                fire(event);
            }
        }
    }
}

} // namespace Engine
