/*
 * Works out how far a bone is turned or moved at a clip time from a few timed keys. LocalTime
 * brings the played time into the clip, then SampleRotation or SamplePosition passes the keys to
 * SampleCurve, which finds the stretch around that time and evaluates its cubic. Prepare makes
 * those stretches ahead; when they do not fit the clip's length and loop, SegmentAt makes the one
 * needed on the spot.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/scene/Euler.h"

#include <algorithm>

namespace Engine {
namespace {

struct Point {
    float time;
    glm::vec3 value;
};

// The slope at `at` that passes smoothly through it: flat where the curve turns (so a key that is
// a peak is a peak), otherwise the neighbours' secant, limited so that the curve between two
// keys stays between them.
glm::vec3 Tangent(const Point& before, const Point& at, const Point& after) {
    glm::vec3 slope(0);
    for (int c = 0; c < 3; ++c) {
        const float left = (at.value[c] - before.value[c]) / std::max(at.time - before.time, 1e-6f);
        const float right = (after.value[c] - at.value[c]) / std::max(after.time - at.time, 1e-6f);
        // Opposite signs mean a peak or a dip, a zero means a level side; the slope stays 0 for
        // both.
        if (left * right <= 0) {
            continue;
        }
        const float secant = (after.value[c] - before.value[c]) / std::max(after.time - before.time, 1e-6f);
        // Three times the gentler side is the most that cannot overshoot. Values 0, 1, 11 at 0, 1,
        // 2 s give left 1, right 10 and secant 5.5, which is cut to 3.
        const float limit = 3 * std::min(std::abs(left), std::abs(right));
        slope[c] = std::clamp(secant, -limit, limit);
    }
    return slope;
}

glm::vec3 Hermite(const CurveSegment& g, float t) {
    const float h = g.endTime - g.startTime;
    if (h <= 0) {
        return g.end;
    }
    const float s = std::clamp((t - g.startTime) / h, 0.f, 1.f);
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Slopes are per second, so h scales them to the 0 to 1 range of s.
    return (2 * s3 - 3 * s2 + 1) * g.start + (s3 - 2 * s2 + s) * h * g.startSlope +
           (-2 * s3 + 3 * s2) * g.end + (s3 - s2) * h * g.endSlope;
}

} // namespace

float AnimationClip::LocalTime(double time) const {
    if (loop) {
        // fmod keeps the sign of its input: with length 1, a time of -0.25 stays -0.25 here and
        // becomes 0.75 below.
        const double wrapped = std::fmod(time, static_cast<double>(length));
        return static_cast<float>(wrapped < 0 ? wrapped + length : wrapped);
    }
    return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(length)));
}

glm::quat AnimationClip::SampleRotation(const BoneTrack& track, float t) const {
    return track.rotation.empty() ? glm::quat(1, 0, 0, 0)
                                  : FromEuler(SampleCurve(track.rotation, track.rotationSegments, t));
}

glm::vec3 AnimationClip::SamplePosition(const BoneTrack& track, float t) const {
    return track.position.empty() ? glm::vec3(0) : SampleCurve(track.position, track.positionSegments, t);
}

void AnimationClip::Prepare() {
    auto segments = [&](const std::vector<AnimationKey>& keys) {
        std::vector<CurveSegment> made;
        if (keys.size() > 1) {
            // Segment i is stored at i + 1, so n keys give n + 1 segments. In a held clip the two
            // outer ones have no length and are not sampled.
            for (int i = -1; i < static_cast<int>(keys.size()); ++i) {
                made.push_back(SegmentAt(keys, i));
            }
        }
        return made;
    };
    for (BoneTrack& track : tracks) {
        track.rotationSegments = segments(track.rotation);
        track.positionSegments = segments(track.position);
    }
    // Prepared compares only these two, so editing a key's time or value needs a new call of
    // Prepare.
    _preparedLength = length;
    _preparedLoop = loop;
}

CurveSegment AnimationClip::SegmentAt(const std::vector<AnimationKey>& keys, int i) const {
    const int count = static_cast<int>(keys.size());
    // Key j of the curve; a looping curve repeats every `length`, a held one stays at its ends.
    auto key = [&](int j) -> Point {
        if (!loop) {
            const AnimationKey& k = keys[static_cast<std::size_t>(std::clamp(j, 0, count - 1))];
            return {k.time, k.value};
        }
        // Division rounded down, also below zero: with 3 keys, j = -1 is key 2 one length earlier
        // and j = 3 is key 0 one length later.
        const int cycle = j >= 0 ? j / count : -((-j + count - 1) / count);
        const AnimationKey& k = keys[static_cast<std::size_t>(j - cycle * count)];
        return {k.time + static_cast<float>(cycle) * length, k.value};
    };
    const Point p0 = key(i - 1), p1 = key(i), p2 = key(i + 1), p3 = key(i + 2);
    const bool firstEnd = !loop && i == 0;
    const bool lastEnd = !loop && i + 1 == count - 1;
    return {p1.time,
            p2.time,
            p1.value,
            p2.value,
            firstEnd ? glm::vec3(0) : Tangent(p0, p1, p2),
            lastEnd ? glm::vec3(0) : Tangent(p1, p2, p3)};
}

glm::vec3 AnimationClip::SampleCurve(const std::vector<AnimationKey>& keys,
                                     const std::vector<CurveSegment>& segments, float t) const {
    const int count = static_cast<int>(keys.size());
    if (count == 0) {
        return glm::vec3(0);
    }
    if (count == 1) {
        return keys[0].value;
    }
    if (!loop && t <= keys.front().time) {
        return keys.front().value;
    }
    if (!loop && t >= keys.back().time) {
        return keys.back().value;
    }
    // Needs keys in time order. A key exactly at t starts the stretch: keys at 0, 0.5, 1 and t =
    // 0.5 give i = 1.
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const AnimationKey& k) { return time < k.time; });
    const int i = static_cast<int>(after - keys.begin()) - 1; // -1: before the first key of a loop
    if (Prepared() && segments.size() == keys.size() + 1) {
        return Hermite(segments[static_cast<std::size_t>(i + 1)], t);
    }
    return Hermite(SegmentAt(keys, i), t);
}

} // namespace Engine
