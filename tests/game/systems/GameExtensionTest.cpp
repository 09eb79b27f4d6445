/*
 * Checks the throw and rotation helpers by what their results do instead of by stored vectors. A
 * launch velocity is put through the ballistic formula and must reach the apex and the target; a
 * rotation is applied to +z, the forward axis, and the direction it gives is compared.
 */
#include "game/systems/GameExtension.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Client::Systems {
namespace {

// Gravity is signed, negative pulling down. The apex is a height above the start, not in the
// world: the second case starts at 1.5 and tops out at 4.5.
struct ThrowCase {
    glm::vec3 start, target;
    float gravity, apex;
};

/// Where a point launched from `start` at `velocity` is after `t` seconds under `gravity`.
glm::vec3 Ballistic(const glm::vec3& start, const glm::vec3& velocity, float gravity, float t) {
    return start + velocity * t + glm::vec3(0, gravity, 0) * t * t / 2.f;
}

TEST(GameExtensionTest, AThrowTopsOutAtItsApexAndComesDownThroughTheTarget) {
    const ThrowCase cases[] = {
        {{0, 1, 0}, {10, 1, 0}, -9.81f, 2},     // level ground
        {{2, 1.5f, -3}, {-6, 0, 9}, -9.81f, 3}, // lower target, diagonal
        {{0, 0, 0}, {0, 0, 5}, -20, 0.5f},      // stronger gravity
        {{0, 0, 0}, {4, 1.9f, 0}, -9.81f, 2},   // target just below the apex
        {{0, 0, 0}, {4, 6, 0}, -9.81f, 2},      // target above the apex: the apex rises to it
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target.x << "," << c.target.y << "," << c.target.z);
        const glm::vec3 v = GameExtension::GetVelocityForThrow(c.start, c.target, c.gravity, c.apex);
        // In the last case the target is 6 above the start and the apex asked for is 2, so the
        // throw must rise to 6.
        const float apex = std::max(c.apex, c.target.y - c.start.y);
        // The point stops rising when gravity has used up its upward speed.
        const float tUp = v.y / -c.gravity;
        EXPECT_NEAR(Ballistic(c.start, v, c.gravity, tUp).y - c.start.y, apex, 1e-3f);
        // Falls through the target's height once, after the apex, exactly at the target.
        const float tDown = std::sqrt(2 * (c.start.y + apex - c.target.y) / -c.gravity);
        const glm::vec3 at = Ballistic(c.start, v, c.gravity, tUp + tDown);
        EXPECT_NEAR(glm::distance(at, c.target), 0.f, 1e-3f);
    }
}

TEST(GameExtensionTest, AThrowToTheStartsHeightSpendsAsLongRisingAsFalling) {
    const glm::vec3 v = GameExtension::GetVelocityForThrow({0, 0, 0}, {0, 0, 12}, -9.81f, 2);
    // Rising 2 m takes about 0.64 s and falling the same, so 12 m are covered in about 1.28 s at
    // 9.4 m/s.
    const float tUp = std::sqrt(2 * 2 / 9.81f);
    EXPECT_NEAR(v.z, 12 / (2 * tUp), 1e-4f);
    EXPECT_NEAR(v.x, 0, 1e-6f);
}

TEST(GameExtensionTest, LookRotationKeepsThePreviousOneWhereNoneIsDefined) {
    const glm::quat previous = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
    // No length, straight up or down, or not finite: none of these gives a heading to turn to.
    const glm::vec3 undefined[] = {{0, 0, 0}, {0, 5, 0}, {0, -3, 0}, {NAN, 0, 1}, {INFINITY, 0, 0}};
    for (const glm::vec3& dir : undefined)
        EXPECT_EQ(GameExtension::LookRotation(dir, previous), previous);
    const glm::vec3 along{3, -1, 4};
    const glm::vec3 forward = GameExtension::LookRotation(along, previous) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(forward, glm::normalize(along)), 0.f, 1e-5f);
}

TEST(GameExtensionTest, DirectionsOffForwardTurnInTheRotationsOwnFrame) {
    const glm::quat facingRight = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)); // forward is +x
    // The second argument holds pitch, then yaw, in degrees; with both at zero the forward
    // direction comes back unchanged.
    const glm::vec3 straight = GameExtension::GetRandomDirectionOfForward(facingRight, {0, 0});
    EXPECT_NEAR(glm::distance(straight, glm::vec3(1, 0, 0)), 0.f, 1e-5f);
    const glm::vec3 yawed = GameExtension::GetRandomDirectionOfForward(facingRight, {0, 10});
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(yawed, straight))), 10.f, 1e-2f);
    EXPECT_NEAR(yawed.y, 0.f, 1e-5f);
    const glm::vec3 pitched = GameExtension::GetRandomDirectionOfForward(facingRight, {10, 0});
    EXPECT_LT(pitched.y, 0.f); // positive pitch looks down
    // The direction slopes down by 45 degrees; without its height only +z is left.
    const glm::quat flat = GameExtension::GetRotationIgnoreY({0, -2, 2});
    EXPECT_NEAR(glm::distance(flat * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1)), 0.f, 1e-5f);
}

} // namespace
} // namespace Client::Systems
