/*
 * Fixes the conventions of the Euler conversions: angles in degrees, with pitch in x, yaw in y and
 * roll in z. Rotations are compared by their effect or modulo a full turn, since different numbers
 * can describe the same turn.
 */
#include "engine/scene/Euler.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(EulerTest, RoundTripsAndFollowsTheAxisConventions) {
    for (glm::vec3 e :
         {glm::vec3(10, 20, 0), glm::vec3(350, 300, 0), glm::vec3(30, 90, 15), glm::vec3(0, 0, 0)}) {
        glm::vec3 back = ToEuler(FromEuler(e));
        // Wraps the difference so that whole turns count as equal: a difference of -360 gives 180
        // mod 360 = 180, less 180 = 0.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(std::fmod(back[i] - e[i] + 540.f, 360.f) - 180.f, 0.f, 1e-3f) << i;
    }
    // Positive yaw turns forward (+Z) toward +X; positive pitch tilts it down.
    glm::vec3 f = FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.f, 1e-5f);
    f = FromEuler({30, 0, 0}) * glm::vec3(0, 0, 1);
    EXPECT_LT(f.y, 0.f);
}

TEST(EulerTest, TurnsByRollThenPitchThenYaw) {
    const glm::vec3 probe = glm::normalize(glm::vec3(0.3f, -0.5f, 0.8f));
    for (glm::vec3 e : {glm::vec3(30, 90, 15), glm::vec3(-45, 200, 75), glm::vec3(400, -30, -120),
                        glm::vec3(90, 0, 45), glm::vec3(0, 0, 0)}) {
        const glm::vec3 r = glm::radians(e);
        // Read from right to left: roll about Z acts on the probe first, then pitch about X, then
        // yaw about Y.
        const glm::vec3 expected =
            glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
            (glm::angleAxis(r.x, glm::vec3(1, 0, 0)) * (glm::angleAxis(r.z, glm::vec3(0, 0, 1)) * probe));
        const glm::vec3 turned = FromEuler(e) * probe;
        EXPECT_NEAR(glm::distance(turned, expected), 0.f, 1e-5f) << e.x << " " << e.y << " " << e.z;
        EXPECT_NEAR(glm::length(FromEuler(e)), 1.f, 1e-5f);
    }
}

TEST(EulerTest, NlerpTakesTheShorterWayAndClamps) {
    glm::quat a = FromEuler({0, 10, 0}), b = FromEuler({0, 20, 0});
    // -b is the same rotation as b, so the dot product may be 1 or -1; squaring it accepts both.
    EXPECT_NEAR(glm::dot(Nlerp(a, -b, 1.f), b) * glm::dot(Nlerp(a, -b, 1.f), b), 1.f, 1e-5f);
    EXPECT_NEAR(ToEuler(Nlerp(a, b, 2.f)).y, 20.f, 1e-3f);
    EXPECT_NEAR(ToEuler(Nlerp(a, b, 0.5f)).y, 15.f, 0.05f);
}

} // namespace
} // namespace Engine
