// The bot's aim search: the flattest launch pitch that reaches a target, found from the path's
// closed form where it can be, must give what a plain half-degree scan of the slingshot's own
// ballistic path gives, everywhere: near and far, above and below, at the edge of reach, beyond it,
// and where the closed form does not apply (no gravity, a path with its lowest pitch below the scan).
#include "app/Autoplay.h"
#include "game/core/Ballistics.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace {

/// The search as a scan alone: every half degree from -40 up to 70, the first that clears the
/// target refined by halving between it and the one before.
std::optional<Autoplay::Aim> ScannedAim(const AutoplayView::Launch& launch, const glm::vec3& target) {
    const float speed = glm::length(launch.velocity);
    const glm::vec3 offset = target - launch.from;
    const float distance = std::hypot(offset.x, offset.z);
    const double yaw = glm::degrees(std::atan2(offset.x, offset.z));
    if (speed <= 0 || distance <= 0)
        return std::nullopt;
    const auto miss = [&](double pitch) {
        const float p = glm::radians(float(pitch));
        const glm::vec3 direction{std::sin(float(glm::radians(yaw))) * std::cos(p), std::sin(p),
                                  std::cos(float(glm::radians(yaw))) * std::cos(p)};
        const float t = distance / (speed * std::cos(p));
        return Client::BallisticPoint(launch.gravity, launch.from, direction * speed, t).y - target.y;
    };
    double below = -40;
    for (double pitch = below + 0.5; pitch <= 70; pitch += 0.5) {
        if (miss(pitch) >= 0) {
            double low = below, high = pitch;
            for (int i = 0; i < 20; ++i) {
                const double mid = (low + high) / 2;
                (miss(mid) >= 0 ? high : low) = mid;
            }
            return Autoplay::Aim{yaw, high, distance / (speed * std::cos(glm::radians(high)))};
        }
        below = pitch;
    }
    return std::nullopt;
}

void ExpectSameAim(const AutoplayView::Launch& launch, const glm::vec3& target) {
    const std::optional<Autoplay::Aim> solved = Autoplay::SolveAim(launch, target);
    const std::optional<Autoplay::Aim> scanned = ScannedAim(launch, target);
    ASSERT_EQ(solved.has_value(), scanned.has_value());
    if (!solved)
        return;
    EXPECT_EQ(solved->yaw, scanned->yaw);
    EXPECT_EQ(solved->pitch, scanned->pitch);
    EXPECT_EQ(solved->seconds, scanned->seconds);
}

TEST(AutoplaySolveAimTest, GivesTheScansAimForTargetsAroundTheLaunch) {
    // The slingshot's throw: 25 m/s from 1.5 m up under the game's gravity; its range on level
    // ground is about 64 m.
    const AutoplayView::Launch launch{{0, 1.5f, 0}, {0, 0, 25}, {0, -9.81f, 0}};
    struct Case {
        const char* name;
        glm::vec3 target;
        bool reached;
    };
    const Case cases[] = {
        {"a step ahead", {0, 0.5f, 2}, true},
        {"ahead at the field's middle", {3, 0.5f, 20}, true},
        {"far to the left and behind", {-30, 0.5f, -25}, true},
        {"at the launch's height", {0, 1.5f, 30}, true},
        {"high above, near", {0, 12, 5}, true},
        {"deep below, near: steeper than the scan's lowest pitch", {0, -30, 3}, true},
        {"just inside the range", {0, 0.5f, 63}, true},
        {"just beyond the range", {0, 0.5f, 67}, false},
        {"far beyond the range", {0, 0.5f, 200}, false},
        {"higher than any path climbs", {0, 40, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAim(launch, c.target);
        EXPECT_EQ(Autoplay::SolveAim(launch, c.target).has_value(), c.reached);
    }
}

TEST(AutoplaySolveAimTest, GivesTheScansAimOverAFieldOfTargetsAndGravities) {
    // Every metre-and-a-bit of a field out to past the range, at several heights, under the game's
    // gravity, a weak one, none and an upward one (where only the scan can answer).
    for (const float gravity : {-9.81f, -2.f, 0.f, 3.f})
        for (float height : {-6.f, 0.5f, 4.f})
            for (float z = -70; z <= 70; z += 3.7f)
                for (float x = -20; x <= 20; x += 6.3f) {
                    SCOPED_TRACE(testing::Message()
                                 << "gravity " << gravity << " target " << x << ", " << height << ", " << z);
                    ExpectSameAim({{0.2f, 1.5f, -0.4f}, {0, 3, 24}, {0, gravity, 0}}, {x, height, z});
                }
}

TEST(AutoplaySolveAimTest, HasNoAimWithoutSpeedOrDistance) {
    const AutoplayView::Launch still{{0, 1, 0}, {0, 0, 0}, {0, -9.81f, 0}};
    EXPECT_FALSE(Autoplay::SolveAim(still, {0, 0, 10}));
    const AutoplayView::Launch moving{{0, 1, 0}, {0, 0, 25}, {0, -9.81f, 0}};
    EXPECT_FALSE(Autoplay::SolveAim(moving, {0, -5, 0})) << "straight below the launch";
}

} // namespace
